/*
 * Holds the fixed tables of web applications and local programs and finds their rows by key. Both
 * public lookups share one template that returns a pointer into the table itself, so a result
 * stays valid while the program runs and is not the caller's to free. The longer display names sit
 * in a separate map under the same keys, and a row with no entry there shows its own Ad.
 */
#include "app/katalog.h"

#include <map>

#include "ayarlar.h"

namespace katalog {

// Addresses are written whole here at build time; nothing composes them at run time.
const std::array<uygulama, 11> uygulamalar = {{
    {"zedefter", "ZEDEFTER", "Ön muhasebe, stok, e-Fatura ve kasa", "https://zedefter." ZENIRA_ALAN_ADI "/", "İşletme"},
    {"zetezgah", "ZETEZGAH", "Mağaza ve restoran satış noktası", "https://zetezgah." ZENIRA_ALAN_ADI "/", "İşletme"},
    {"zeteklif", "ZETEKLİF", "Müşteri, teklif ve satış takibi", "https://zeteklif." ZENIRA_ALAN_ADI "/", "İşletme"},
    {"zebilanco", "ZEBİLANÇO", "Mali müşavir bürosu yönetimi", "https://zebilanco." ZENIRA_ALAN_ADI "/", "İşletme"},
    {"zekadro", "ZEKADRO", "Personel, izin ve bordro", "https://zekadro." ZENIRA_ALAN_ADI "/", "İşletme"},
    {"zearac", "ZEARAÇ", "Araç, yakıt, bakım ve sürücü takibi", "https://zearac." ZENIRA_ALAN_ADI "/", "İşletme"},
    {"zedepo", "ZEDEPO-B2B", "Bayi portalı, depo ve sipariş", "https://zedepo." ZENIRA_ALAN_ADI "/", "İşletme"},
    {"zepazar", "ZEPAZAR", "Pazaryeri ve e-ticaret entegrasyonu", "https://zepazar." ZENIRA_ALAN_ADI "/", "İşletme"},
    {"zekopuk", "ZEKÖPÜK", "Oto yıkama NFC kartlı kontör sistemi", "https://zekopuk." ZENIRA_ALAN_ADI "/", "Hizmet"},
    {"zeders", "ZEDERS", "Online eğitim, sınav ve sertifika", "https://zeders." ZENIRA_ALAN_ADI "/", "Hizmet"},
    {"zenira", "ZENİRA Yönetim", "Ekosistem yönetim paneli", "https://" ZENIRA_ALAN_ADI "/admin", "Yönetim"},
}};

// The row count is part of the type and is repeated in the header, so a new row means changing
// both; a count set too high would add a blank row that an empty key matches.
const std::array<uygulama, 2> programlar = {{
    {"zeraf", "ZERAF", "Raf etiketi, barkod ve fiyat etiketi", "", "Program"},
    {"zegor", "ZEGÖR Kiosk", "Mağaza içi fiyat gör ekranı", "", "Program"},
}};

namespace {

// Templated on the size because the two tables, with 11 and 2 rows, are different types.
template <size_t N>
const uygulama* bul(const std::array<uygulama, N>& liste, std::string_view anahtar) {
  // Iterates by reference, since the address of a copy would dangle after the return.
  for (const auto& s : liste)
    if (s.Anahtar == anahtar) return &s;
  return nullptr;
}

const std::map<std::string_view, std::string_view>& gorunenAdlar() {
  static const std::map<std::string_view, std::string_view> adlar = {
      {"zetezgah", "ZETEZGAH Kasa"},
      {"zedepo", "ZEDEPO B2B"},
      {"zebilanco", "ZEBİLANÇO Büro"},
      {"zekadro", "ZEKADRO Personel"},
      {"zearac", "ZEARAÇ Filo"},
      {"zeteklif", "ZETEKLİF Satış"},
      {"zeders", "ZEDERS"},
      {"zekopuk", "ZEKÖPÜK Yıkama"},
      {"zepazar", "ZEPAZAR Pazaryeri"},
      {"zeraf", "ZERAF"},
      {"zegor", "ZEGÖR Kiosk"},
  };
  return adlar;
}

// Filled at start-up rather than at first use, so no thread races to build it.
[[maybe_unused]] const auto& gorunenAdlarHazir = gorunenAdlar();

}  // namespace

const uygulama* uygulamaBul(std::string_view anahtar) { return bul(uygulamalar, anahtar); }
const uygulama* programBul(std::string_view anahtar) { return bul(programlar, anahtar); }

std::string_view gorunenAd(const uygulama& satir) {
  const auto& adlar = gorunenAdlar();
  auto it = adlar.find(satir.Anahtar);
  // "zearac" gives "ZEARAÇ Filo", while "zedefter" and "zenira" have no entry and give their Ad.
  return it != adlar.end() ? it->second : satir.Ad;
}

}  // namespace katalog
