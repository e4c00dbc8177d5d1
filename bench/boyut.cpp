// Prints the stripped size of the executables and of each embedded icon file.
// Target: the whole executable, pages and icons included, under 2 MB.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "temel/gomulu.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  // Without an argument, looks in the folder this program was started from.
  fs::path klasor = argc > 1 ? fs::path(argv[1]) : fs::path(argv[0]).parent_path();
  std::printf("%-28s %12s\n", "file", "bytes");
  for (const char* ad : {"zenira-uzak", "zenira"}) {
    fs::path p = klasor / ad;
    if (!fs::exists(p)) continue;
    fs::path s = fs::temp_directory_path() / (std::string(ad) + ".stripped");
    // Strips into a temporary copy, leaving the built executable untouched; the quotes keep paths
    // with spaces whole.
    std::string komut = "strip -o '" + s.string() + "' '" + p.string() + "'";
    if (std::system(komut.c_str()) != 0) continue;
    auto boy = fs::file_size(s);
    // The limit is 2097152 bytes, and a file of exactly that size is reported as over.
    std::printf("%-28s %12ju  %s\n", (std::string(ad) + " (stripped)").c_str(), static_cast<uintmax_t>(boy),
                boy < 2u * 1024 * 1024 ? "under 2 MB" : "OVER 2 MB");
    fs::remove(s);
  }
  size_t toplam = 0;
  for (auto ad : gomulu::liste("simge")) {
    // The listed names lack the folder, so it is put back for the lookup.
    auto d = gomulu::dosya("simge/" + std::string(ad));
    toplam += d->size();
    std::printf("simge/%-22s %12zu\n", std::string(ad).c_str(), d->size());
  }
  size_t hepsi = 0;
  // Sums the whole embedded table, icons included, so this total must not be added to the icon
  // total.
  for (size_t i = 0; i < gomulu::adet; ++i) hepsi += gomulu::tablo[i].icerik.size();
  std::printf("%-28s %12zu\n", "icons together", toplam);
  std::printf("%-28s %12zu\n", "all embedded files", hepsi);
}
