#include "platform/scripted/betikli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "app/metin.h"

namespace betikli {

namespace {

json metinAlani(const char16_t* s) { return s ? json(metin::u8(s)) : json(nullptr); }

template <typename T>
T alan(const json& j, const char* ad, T varsayilan) {
  if (j.is_object()) {
    auto it = j.find(ad);
    if (it != j.end() && !it->is_null()) return it->get<T>();
  }
  return varsayilan;
}

}  // namespace

uint32_t Betikli::anaIplikHazirla() {
  return alan<uint32_t>(olay({{"olay", "anaIplikHazirla"}}, Tur::bildirim), "kod", 0);
}

int Betikli::mesajKutusu(const char16_t* baslik, const char16_t* metin, uint32_t bayrak) {
  json y =
      olay({{"olay", "mesajKutusu"}, {"baslik", metinAlani(baslik)}, {"metin", metinAlani(metin)}, {"bayrak", bayrak}},
           Tur::soru);
  return alan<int>(y, "sonuc", platform::IDOK);
}

uint32_t Betikli::uygulamaKimligiAyarla(const char16_t* kimlik) {
  return alan<uint32_t>(olay({{"olay", "uygulamaKimligi"}, {"kimlik", metinAlani(kimlik)}}, Tur::bildirim), "kod", 0);
}

platform::CalismaZamaniSurumu Betikli::calismaZamaniSurumu() {
  json y = olay({{"olay", "calismaZamaniSurumu"}}, Tur::soru);
  platform::CalismaZamaniSurumu s;
  s.yukleyiciHatasi = alan<std::string>(y, "yukleyiciHatasi", "");
  s.kod = alan<uint32_t>(y, "kod", 0);
  s.surum = alan<std::string>(y, "surum", "");
  return s;
}

platform::SurecSonucu Betikli::surecBaslat(const platform::SurecIstegi& istek) {
  json y = olay({{"olay", "surecBaslat"},
                 {"program", istek.program},
                 {"argumanlar", istek.argumanlar},
                 {"gizli", istek.gizli},
                 {"bekle", istek.bekle}},
                Tur::soru);
  return {alan<std::string>(y, "hata", ""), alan<int>(y, "cikisKodu", 0)};
}

std::optional<std::string> Betikli::ortam(const std::string& ad) {
  json y = olay({{"olay", "ortam"}, {"ad", ad}}, Tur::sorgu);
  if (y.is_object() && y.contains("deger")) {
    if (y["deger"].is_null()) return std::nullopt;
    return y["deger"].get<std::string>();
  }
  const char* v = std::getenv(ad.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

void Betikli::ortamAyarla(const std::string& ad, const std::string& deger) {
  olay({{"olay", "ortamAyarla"}, {"ad", ad}, {"deger", deger}}, Tur::bildirim);
  ::setenv(ad.c_str(), deger.c_str(), 1);
}

// The scripted machine plays Windows: the profile folder is USERPROFILE.
std::string Betikli::evKlasoru() {
  json y = olay({{"olay", "evKlasoru"}}, Tur::sorgu);
  if (y.is_object() && y.contains("yol")) return y["yol"].get<std::string>();
  const char* v = std::getenv("USERPROFILE");
  return v ? v : "";
}

std::string Betikli::calisanDosya() {
  json y = olay({{"olay", "calisanDosya"}}, Tur::sorgu);
  if (y.is_object() && y.contains("yol")) return y["yol"].get<std::string>();
  char yol[4096];
  ssize_t n = ::readlink("/proc/self/exe", yol, sizeof yol - 1);
  return n > 0 ? std::string(yol, static_cast<size_t>(n)) : std::string();
}

platform::DosyaTuru Betikli::dosyaTuru(const std::string& yol) {
  json y = olay({{"olay", "dosyaTuru"}, {"yol", yol}}, Tur::sorgu);
  if (y.is_object() && y.contains("tur")) {
    auto t = y["tur"].get<std::string>();
    return t == "klasor"  ? platform::DosyaTuru::klasor
           : t == "dosya" ? platform::DosyaTuru::dosya
                          : platform::DosyaTuru::yok;
  }
  struct stat st {};
  if (yol.empty() || ::stat(yol.c_str(), &st) != 0) return platform::DosyaTuru::yok;
  return S_ISDIR(st.st_mode) ? platform::DosyaTuru::klasor : platform::DosyaTuru::dosya;
}

}  // namespace betikli
