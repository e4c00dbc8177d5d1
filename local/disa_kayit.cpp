#include "local/disa_kayit.h"

#include <string_view>

#include "app/klasor.h"
#include "platform/platform.h"
#include "temel/metin.h"
#include "temel/yol.h"

namespace {

platform::Platform& P() { return platform::simdiki(); }

// The last path element of an export name, without a leading drive letter.
std::string disaKayitAdi(std::string_view ad) {
  std::string_view s = metin::kirp(ad);
  if (s.size() >= 2 && s[1] == ':' && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z')))
    s.remove_prefix(2);
  if (auto i = s.find_last_of("/\\"); i != std::string_view::npos) s.remove_prefix(i + 1);
  return std::string(s);
}

// A name that is written as a plain file and shown as it is: no device name, no end
// that Windows would drop (a dot or a space), no control character (C0, DEL, C1, NUL
// included, which would cut the name short) and no bidirectional embedding, override
// or isolate, with which "fatura\u202Etxt.bat" reads as a text file in Explorer.
bool disaKayitAdiUygun(std::string_view ad) {
  if (ad.empty() || ad == "." || ad == ".." || ad.find_first_of("\\/:*?\"<>|") != std::string_view::npos) return false;
  if (ad.back() == '.' || ad.back() == ' ' || yol::windows::aygitAdi(ad)) return false;
  for (size_t i = 0; i < ad.size(); ++i) {
    auto b = static_cast<unsigned char>(ad[i]);
    auto sonraki = [&](size_t k) { return i + k < ad.size() ? static_cast<unsigned char>(ad[i + k]) : 0; };
    if (b < 0x20 || b == 0x7F) return false;
    if (b == 0xC2 && sonraki(1) >= 0x80 && sonraki(1) <= 0x9F) return false;                        // U+0080-U+009F
    if (b == 0xE2 && sonraki(1) == 0x80 && sonraki(2) >= 0xAA && sonraki(2) <= 0xAE) return false;  // U+202A-U+202E
    if (b == 0xE2 && sonraki(1) == 0x81 && sonraki(2) >= 0xA6 && sonraki(2) <= 0xA9) return false;  // U+2066-U+2069
  }
  return true;
}

bool csvMi(std::string_view ad) {
  if (ad.size() < 4) return false;
  std::string son = metin::kucukHarf(ad.substr(ad.size() - 4));
  return son == ".csv";
}

}  // namespace

std::string disaKayitKlasoru() { return yol::birlestir({klasor::ev(), "Documents", "ZENİRA"}); }

std::string disaKaydet(const std::string& ad, const std::string& icerik) {
  std::string dosyaAdi = disaKayitAdi(ad);
  if (!disaKayitAdiUygun(dosyaAdi)) return "";
  std::string klasor = disaKayitKlasoru();
  P().klasorOlustur(klasor);  // a failure shows in the write
  std::string hedef = yol::birlestir({klasor, dosyaAdi});
  std::string hata =
      csvMi(dosyaAdi) ? P().dosyaYaz(hedef, "\xEF\xBB\xBF" + icerik, false) : P().dosyaYaz(hedef, icerik, false);
  if (!hata.empty()) return "";
  platform::SurecIstegi explorer;
  explorer.program = "explorer";
  explorer.argumanlar = {"/select,", hedef};
  P().surecBaslat(explorer);  // not waited for; a failure leaves the file all the same
  return hedef;
}
