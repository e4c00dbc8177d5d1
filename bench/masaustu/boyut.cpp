// Prints the stripped size of the executables and of each embedded icon file.
// Targets, pages and icons included: every program a user starts, Linux and Windows
// (a cross build's folder as the second argument), at most 1,000,000 bytes; the test
// driver under 2 MB.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "temel/gomulu.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  fs::path klasor = argc > 1 ? fs::path(argv[1]) : fs::path(argv[0]).parent_path();
  std::printf("%-28s %12s\n", "file", "bytes");
  struct Program {
    fs::path yol;
    const char* strip;
    uintmax_t hedef;
    const char* hedefAdi;
  };
  std::vector<Program> programlar;
  // The test driver carries the scripted backend and its JSON lines on top.
  programlar.push_back({klasor / "zenira-uzak", "strip", 2u * 1024 * 1024, "2 MB"});
  for (const char* ad : {"zenira", "zenira-zeraf", "zenira-zegor"})
    programlar.push_back({klasor / ad, "strip", 1000000, "1,000,000 bytes"});
  if (argc > 2)
    for (const char* ad : {"ZENIRA.exe", "ZERAF.exe", "ZEGOR.exe"})
      programlar.push_back({fs::path(argv[2]) / ad, "x86_64-w64-mingw32-strip", 1000000, "1,000,000 bytes"});
  for (const auto& p : programlar) {
    if (!fs::exists(p.yol)) continue;
    std::string ad = p.yol.filename().string();
    fs::path s = fs::temp_directory_path() / (ad + ".stripped");
    std::string komut = std::string(p.strip) + " -o '" + s.string() + "' '" + p.yol.string() + "'";
    if (std::system(komut.c_str()) != 0) continue;
    auto boy = fs::file_size(s);
    std::printf("%-28s %12ju  %.2f MiB, %s %s\n", (ad + " (stripped)").c_str(), boy, boy / 1048576.0,
                boy <= p.hedef ? "within" : "OVER", p.hedefAdi);
    fs::remove(s);
  }
  size_t toplam = 0;
  for (auto ad : gomulu::liste("simge")) {
    auto d = gomulu::dosya("simge/" + std::string(ad));
    toplam += d->size();
    std::printf("simge/%-22s %12zu\n", std::string(ad).c_str(), d->size());
  }
  size_t hepsi = 0, tasinan = 0;
  for (size_t i = 0; i < gomulu::adet; ++i) {
    hepsi += gomulu::tablo[i].boyut;
    tasinan += gomulu::tablo[i].veri.size();
  }
  std::printf("%-28s %12zu\n", "icons together", toplam);
  std::printf("%-28s %12zu\n", "all embedded files", hepsi);
  std::printf("%-28s %12zu\n", "as carried (compressed)", tasinan);
}
