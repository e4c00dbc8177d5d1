// Build helper: joins a page written in parts into the one page text the host
// embeds. The folder's frame, sayfa.html, names its parts in order with lines of
// the form
//     <!--KATIL stiller.css-->
// each replaced by a comment naming the part (so a line of the joined page can be
// traced back: tools/satir.mjs) followed by the part's text.
// Every other file of the folder must be named exactly once, and none may be empty:
// a page that silently lost a part must not build.
// Build-time settings given as ad=deger replace each @ad@ in the parts; a setting
// that no part asks for stops the build too.
// Usage: katil <output.html> <folder> [ad=deger]...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

bool oku(const fs::path& yol, std::string& veri) {
  std::ifstream f(yol, std::ios::binary);
  if (!f) return false;
  veri.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

int hata(const std::string& metin) {
  std::fprintf(stderr, "katil: %s\n", metin.c_str());
  return 1;
}

// The marker that opens a part, in the comment syntax of where the part stands.
std::string isaret(const std::string& klasor, const std::string& ad) {
  std::string uzanti = fs::path(ad).extension().string();
  std::string etiket = "==== " + klasor + "/" + ad + " ====";
  if (uzanti == ".css") return "/* " + etiket + " */\n";
  if (uzanti == ".js") return "// " + etiket + "\n";
  return "<!-- " + etiket + " -->\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: katil <output.html> <folder> [ad=deger]...\n");
    return 2;
  }
  std::map<std::string, std::string> ayarlar;  // "@ad@" -> deger
  std::map<std::string, int> bulunan;
  for (int i = 3; i < argc; i++) {
    std::string a = argv[i];
    size_t e = a.find('=');
    if (e == 0 || e == std::string::npos) return hata("bad setting \"" + a + "\"; expected ad=deger");
    ayarlar["@" + a.substr(0, e) + "@"] = a.substr(e + 1);
  }
  fs::path klasor = argv[2];
  std::string klasorAdi = klasor.filename().string();
  std::string cerceve;
  if (!oku(klasor / "sayfa.html", cerceve) || cerceve.empty())
    return hata(klasorAdi + "/sayfa.html is missing or empty");

  static const std::string onek = "<!--KATIL ", sonek = "-->";
  std::set<std::string> kullanilan;
  std::ostringstream o;
  std::istringstream satirlar(cerceve);
  std::string satir;
  while (std::getline(satirlar, satir)) {
    std::string s = satir;
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t bas = s.find_first_not_of(" \t");
    if (bas == std::string::npos || s.compare(bas, onek.size(), onek) != 0 || s.size() < bas + onek.size() + sonek.size() ||
        s.compare(s.size() - sonek.size(), sonek.size(), sonek) != 0) {
      o << satir << "\n";
      continue;
    }
    std::string ad = s.substr(bas + onek.size(), s.size() - sonek.size() - bas - onek.size());
    while (!ad.empty() && ad.back() == ' ') ad.pop_back();
    if (ad.empty() || ad.find_first_of("/\\") != std::string::npos || ad == "sayfa.html")
      return hata(klasorAdi + "/sayfa.html names a bad part: \"" + ad + "\"");
    if (!kullanilan.insert(ad).second) return hata(klasorAdi + "/" + ad + " is named twice");
    std::string parca;
    if (!oku(klasor / ad, parca)) return hata(klasorAdi + "/" + ad + " cannot be read");
    if (parca.find_first_not_of(" \t\r\n") == std::string::npos) return hata(klasorAdi + "/" + ad + " is empty");
    for (const auto& [yer, deger] : ayarlar) {
      for (size_t i = parca.find(yer); i != std::string::npos; i = parca.find(yer, i + deger.size())) {
        parca.replace(i, yer.size(), deger);
        bulunan[yer]++;
      }
    }
    o << isaret(klasorAdi, ad) << parca;
    if (parca.back() != '\n') o << "\n";
  }
  std::error_code ec;
  for (const auto& g : fs::directory_iterator(klasor, ec)) {
    std::string ad = g.path().filename().string();
    if (ad == "sayfa.html" || !g.is_regular_file() || ad.front() == '.') continue;
    if (!kullanilan.count(ad)) return hata(klasorAdi + "/" + ad + " is not named in sayfa.html");
  }
  if (ec) return hata(klasorAdi + ": " + ec.message());
  for (const auto& [yer, deger] : ayarlar)
    if (!bulunan[yer]) return hata(klasorAdi + ": no part holds " + yer);

  std::ofstream c(argv[1], std::ios::binary);
  c << o.str();
  return c ? 0 : hata(std::string("cannot write ") + argv[1]);
}
