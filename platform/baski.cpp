#include "platform/baski.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <tuple>

namespace baski {

namespace {

// Bounds on what a page's report may hold. A page has a handful of @page rules;
// only the last ones can win, so older ones past the bound are dropped.
constexpr size_t EN_COK_METIN = 1 << 20;
constexpr size_t EN_COK_KURAL = 256;
constexpr size_t EN_COK_MEDYA = 16;
constexpr size_t EN_UZUN_DEGER = 512;
constexpr int EN_DERIN = 5;
constexpr int EN_COK_KATMAN = 1 << 20;
// Nothing printable is larger than this (10 m of roll) or has a negative edge.
constexpr double EN_BUYUK_MM = 10000;

constexpr bool bosluk(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view kirp(std::string_view s) {
  while (!s.empty() && bosluk(s.front())) s.remove_prefix(1);
  while (!s.empty() && bosluk(s.back())) s.remove_suffix(1);
  return s;
}

std::string kucuk(std::string_view s) {
  std::string k(s);
  for (char& c : k)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return k;
}

// Pieces separated by `ayrac` outside parentheses.
std::vector<std::string_view> bol(std::string_view s, char ayrac) {
  std::vector<std::string_view> parcalar;
  int derinlik = 0;
  size_t bas = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '(') ++derinlik;
    if (s[i] == ')' && derinlik > 0) --derinlik;
    if (s[i] == ayrac && derinlik == 0) {
      parcalar.push_back(s.substr(bas, i - bas));
      bas = i + 1;
    }
  }
  parcalar.push_back(s.substr(bas));
  return parcalar;
}

std::vector<std::string_view> kelimeler(std::string_view s) {
  std::vector<std::string_view> k;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && bosluk(s[i])) ++i;
    size_t bas = i;
    while (i < s.size() && !bosluk(s[i])) ++i;
    if (i > bas) k.push_back(s.substr(bas, i - bas));
  }
  return k;
}

// ---- Media: does a list hold when printing? Media features cannot be told
// before the paper is chosen, so they are taken to hold; the media type decides.

bool sorguYazdirmada(std::string_view sorgu) {
  auto k = kelimeler(sorgu);
  if (k.empty()) return true;
  bool degil = false;
  size_t i = 0;
  if (k[0] == "not") {
    degil = true;
    ++i;
  } else if (k[0] == "only") {
    ++i;
  }
  bool tur = true;  // no media type: all
  if (i < k.size() && k[i].front() != '(') tur = k[i] == "all" || k[i] == "print";
  return tur != degil;
}

bool medyaYazdirmada(const std::string& liste) {
  std::string l = kucuk(kirp(liste));
  if (l.empty()) return true;
  for (auto sorgu : bol(l, ','))
    if (sorguYazdirmada(kirp(sorgu))) return true;
  return false;
}

// ---- Page selectors: the first page box is an unnamed right page (left to
// right documents). Specificity as CSS counts it: page names, then :first and
// :blank, then :left and :right.

using Belirlilik = std::tuple<int, int, int>;

constexpr bool adHarfi(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Whether a page selector matches the first page box, named `ad`, and how specific
// it is. Page names are case-sensitive.
std::optional<Belirlilik> ilkSayfaya(std::string_view secici, std::string_view ad) {
  secici = kirp(secici);
  if (secici.empty()) return Belirlilik{0, 0, 0};
  Belirlilik b{0, 0, 0};
  size_t i = 0;
  while (i < secici.size() && adHarfi(secici[i])) ++i;
  if (i > 0) {
    if (secici.substr(0, i) != ad) return std::nullopt;  // another named page
    ++std::get<0>(b);
    secici = kirp(secici.substr(i));
    if (secici.empty()) return b;
  }
  if (secici.front() != ':') return std::nullopt;
  for (auto parca : bol(secici.substr(1), ':')) {
    std::string p = kucuk(kirp(parca));
    if (p == "first")
      ++std::get<1>(b);
    else if (p == "right")
      ++std::get<2>(b);
    else
      return std::nullopt;  // :left, :blank or unknown
  }
  return b;
}

std::optional<Belirlilik> ilkSayfaSecicisi(const std::string& secici, std::string_view ad) {
  std::optional<Belirlilik> en;
  for (auto s : bol(secici, ','))
    if (auto b = ilkSayfaya(s, ad); b && (!en || *b > *en)) en = b;
  return en;
}

// ---- Values

// A CSS length in millimetres; a bare number only when it is 0. `yuzde`: what
// 100% is (nullopt: no percentages).
std::optional<double> uzunluk(std::string_view s, std::optional<double> yuzde = std::nullopt) {
  s = kirp(s);
  double sayi = 0;
  const char* son = s.data() + s.size();
  const char* bas = s.data();
  if (bas != son && *bas == '+') ++bas;  // from_chars takes no plus sign
  auto [p, hata] = std::from_chars(bas, son, sayi);
  if (hata != std::errc() || !std::isfinite(sayi)) return std::nullopt;
  std::string birim = kucuk(std::string_view(p, static_cast<size_t>(son - p)));
  static const std::array<std::pair<const char*, double>, 7> birimler{{
      {"mm", 1.0},
      {"cm", 10.0},
      {"q", 0.25},
      {"in", 25.4},
      {"pt", 25.4 / 72},
      {"pc", 25.4 / 6},
      {"px", 25.4 / 96},
  }};
  if (birim.empty()) return sayi == 0 ? std::optional<double>(0) : std::nullopt;
  if (birim == "%") return yuzde ? std::optional<double>(sayi / 100 * *yuzde) : std::nullopt;
  for (auto [ad, carpan] : birimler)
    if (birim == ad) return sayi * carpan;
  return std::nullopt;
}

struct Boyut {
  std::string css, pwg;
  double genislik, yukseklik;  // portrait
};

const std::array<Boyut, 10>& boyutlar() {
  static const std::array<Boyut, 10> b{{
      {"a5", "iso_a5", 148, 210},
      {"a4", "iso_a4", 210, 297},
      {"a3", "iso_a3", 297, 420},
      {"b5", "iso_b5", 176, 250},
      {"b4", "iso_b4", 250, 353},
      {"jis-b5", "jis_b5", 182, 257},
      {"jis-b4", "jis_b4", 257, 364},
      {"letter", "na_letter", 215.9, 279.4},
      {"legal", "na_legal", 215.9, 355.6},
      {"ledger", "na_ledger", 279.4, 431.8},
  }};
  return b;
}

enum class Yon { yok, dikey, yatay };

// What `size` asks for: a paper (nullopt: the default's), an orientation, or
// `auto` (both empty: the default paper as it is).
struct BoyutIstegi {
  std::optional<std::pair<double, double>> kagit;
  Yon yon = Yon::yok;
};

std::optional<BoyutIstegi> boyutCoz(const std::string& deger) {
  std::string metin = kucuk(deger);
  auto k = kelimeler(metin);
  if (k.empty() || k.size() > 2) return std::nullopt;
  if (k.size() == 1 && k[0] == "auto") return BoyutIstegi{};
  if (auto g = uzunluk(k[0])) {
    double y = *g;
    if (k.size() == 2) {
      auto d = uzunluk(k[1]);
      if (!d) return std::nullopt;
      y = *d;
    }
    if (!(*g > 0 && y > 0 && *g <= EN_BUYUK_MM && y <= EN_BUYUK_MM)) return std::nullopt;
    return BoyutIstegi{std::pair{*g, y}, Yon::yok};
  }
  BoyutIstegi i;
  for (auto s : k) {
    if (s == "portrait" || s == "landscape") {
      if (i.yon != Yon::yok) return std::nullopt;
      i.yon = s == "portrait" ? Yon::dikey : Yon::yatay;
      continue;
    }
    auto b = std::find_if(boyutlar().begin(), boyutlar().end(), [&](const Boyut& x) { return s == x.css; });
    if (b == boyutlar().end() || i.kagit) return std::nullopt;
    i.kagit = std::pair{b->genislik, b->yukseklik};
  }
  return i;
}

// The winner among the declarations of one property: !important first, then
// the more specific selector, then the later rule. Invalid values never win.
struct Aday {
  const SayfaKurali* kural = nullptr;
  Belirlilik belirlilik{};
};

template <typename Gecerli>
const Bildirim* kazanan(const std::vector<Aday>& adaylar, const Bildirim SayfaKurali::*alan, Gecerli gecerli) {
  const Bildirim* en = nullptr;
  std::tuple<bool, int, Belirlilik> enSira{};
  for (const auto& a : adaylar) {
    const Bildirim& b = a.kural->*alan;
    if (b.deger.empty() || !gecerli(b.deger)) continue;
    // Layers: later ones win, unlayered rules last of all. Chromium keeps that order
    // for !important page declarations too (the cascade would turn it round).
    std::tuple<bool, int, Belirlilik> sira{b.onemli, a.kural->katman, a.belirlilik};
    if (!en || sira >= enSira) {  // later rules win ties
      en = &b;
      enSira = sira;
    }
  }
  return en;
}

void standartAdVer(Kagit& k) {
  constexpr double PAY = 0.5;  // mm; also takes pixel-rounded sizes (794px 1123px is A4)
  k.ad.clear();
  k.yatay = false;
  for (const auto& b : boyutlar()) {
    if (std::abs(k.genislik - b.genislik) <= PAY && std::abs(k.yukseklik - b.yukseklik) <= PAY) {
      k.ad = b.pwg;
    } else if (std::abs(k.genislik - b.yukseklik) <= PAY && std::abs(k.yukseklik - b.genislik) <= PAY) {
      k.ad = b.pwg;
      k.yatay = true;
    } else {
      continue;
    }
    // The standard paper exactly, so the size matches the name.
    k.genislik = k.yatay ? b.yukseklik : b.genislik;
    k.yukseklik = k.yatay ? b.genislik : b.yukseklik;
    return;
  }
}

}  // namespace

namespace {

// The report is flat (objects holding lists of texts); deeper nesting is not a
// report, and is refused before parsing so it costs no stack.
std::optional<nlohmann::json> oku(std::string_view json) {
  if (json.size() > EN_COK_METIN) return std::nullopt;
  int derinlik = 0;
  bool metinde = false, kacis = false;
  for (char c : json) {
    if (metinde) {
      if (kacis)
        kacis = false;
      else if (c == '\\')
        kacis = true;
      else if (c == '"')
        metinde = false;
      continue;
    }
    if (c == '"') metinde = true;
    if (c == '[' || c == '{') {
      if (++derinlik > EN_DERIN) return std::nullopt;
    }
    if (c == ']' || c == '}') --derinlik;
  }
  auto j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

std::vector<SayfaKurali> kurallar(const nlohmann::json& j) {
  std::vector<SayfaKurali> sonuc;
  if (!j.is_array()) return sonuc;
  size_t bas = j.size() > EN_COK_KURAL ? j.size() - EN_COK_KURAL : 0;
  auto metin = [](const nlohmann::json& v, std::string& hedef) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() > EN_UZUN_DEGER) return false;
    hedef = s;
    return true;
  };
  for (size_t i = bas; i < j.size(); ++i) {
    const auto& r = j[i];
    if (!r.is_object()) continue;
    SayfaKurali k;
    bool iyi = true;
    if (auto m = r.find("m"); m != r.end()) {
      if (!m->is_array() || m->size() > EN_COK_MEDYA) continue;
      for (const auto& e : *m) iyi = iyi && metin(e, k.medya.emplace_back());
    }
    if (auto s = r.find("s"); s != r.end()) iyi = iyi && metin(*s, k.secici);
    if (auto t = r.find("k"); t != r.end()) {
      if (!t->is_number_integer() || *t < 0 || *t > EN_COK_KATMAN) continue;
      k.katman = t->get<int>();
    }
    for (auto [ad, alan] : {std::pair{"boyut", &SayfaKurali::boyut}, std::pair{"ust", &SayfaKurali::ust},
                            std::pair{"sag", &SayfaKurali::sag}, std::pair{"alt", &SayfaKurali::alt},
                            std::pair{"sol", &SayfaKurali::sol}}) {
      auto b = r.find(ad);
      if (b == r.end()) continue;
      // [value, important]
      if (!b->is_array() || b->size() != 2 || !(*b)[1].is_boolean() || !metin((*b)[0], (k.*alan).deger)) {
        iyi = false;
        break;
      }
      (k.*alan).onemli = (*b)[1].get<bool>();
    }
    if (iyi) sonuc.push_back(std::move(k));
  }
  return sonuc;
}

}  // namespace

std::vector<SayfaKurali> kurallariCoz(std::string_view json) {
  auto j = oku(json);
  return j ? kurallar(*j) : std::vector<SayfaKurali>{};
}

std::optional<Rapor> raporCoz(std::string_view json) {
  auto j = oku(json);
  if (!j || !j->is_object()) return std::nullopt;
  Rapor r;
  auto t = j->find("t");
  if (t == j->end() || !t->is_number() || !std::isfinite(t->get<double>())) return std::nullopt;
  r.zaman = t->get<double>();
  if (auto c = j->find("cerceve"); c != j->end()) {
    if (!c->is_boolean()) return std::nullopt;
    r.cerceve = c->get<bool>();
  }
  if (auto a = j->find("ad"); a != j->end()) {
    if (!a->is_string() || a->get_ref<const std::string&>().size() > EN_UZUN_DEGER) return std::nullopt;
    r.sayfaAdi = a->get<std::string>();
  }
  if (auto k = j->find("kurallar"); k != j->end()) r.kurallar = kurallar(*k);
  return r;
}

std::optional<Rapor> RaporEslesmesi::al() {
  std::optional<Rapor> r;
  r.swap(bekleyen_);
  return r;
}

void RaporEslesmesi::geldi(Rapor r) {
  if (r.zaman < sinir_) return;  // read for a print that went on without it
  bekleyen_ = std::move(r);
}

std::optional<Kagit> kagitSec(const std::vector<SayfaKurali>& kurallar, const Kagit& varsayilan,
                              const std::string& sayfaAdi) {
  std::vector<Aday> adaylar;
  for (const auto& k : kurallar) {
    if (!std::all_of(k.medya.begin(), k.medya.end(), medyaYazdirmada)) continue;
    if (auto b = ilkSayfaSecicisi(k.secici, sayfaAdi)) adaylar.push_back({&k, *b});
  }

  Kagit sonuc = varsayilan;
  bool istendi = false;
  if (const Bildirim* b = kazanan(adaylar, &SayfaKurali::boyut, [](const std::string& d) { return !!boyutCoz(d); })) {
    istendi = true;
    BoyutIstegi i = *boyutCoz(b->deger);
    if (i.kagit) {
      sonuc.genislik = i.kagit->first;
      sonuc.yukseklik = i.kagit->second;
      sonuc.ad.clear();
    }
    if (i.kagit || i.yon != Yon::yok) {
      bool yatay = sonuc.genislik > sonuc.yukseklik;
      if ((i.yon == Yon::yatay && !yatay) || (i.yon == Yon::dikey && yatay)) std::swap(sonuc.genislik, sonuc.yukseklik);
      standartAdVer(sonuc);
    }
  }

  // Percentages of margins refer to the page box: its width across, its height down.
  struct Kenar {
    const Bildirim SayfaKurali::*alan;
    double Kagit::*hedef;
    double yuzde;
  };
  for (auto [alan, hedef, yuzde] :
       {Kenar{&SayfaKurali::ust, &Kagit::ust, sonuc.yukseklik}, Kenar{&SayfaKurali::sag, &Kagit::sag, sonuc.genislik},
        Kenar{&SayfaKurali::alt, &Kagit::alt, sonuc.yukseklik},
        Kenar{&SayfaKurali::sol, &Kagit::sol, sonuc.genislik}}) {
    auto oku = [y = yuzde](const std::string& d) -> std::optional<double> {
      auto u = uzunluk(d, y);
      if (!u || *u < 0 || *u > EN_BUYUK_MM) return std::nullopt;
      return u;
    };
    if (const Bildirim* b = kazanan(adaylar, alan, [&](const std::string& d) { return !!oku(d); })) {
      istendi = true;
      sonuc.*hedef = *oku(b->deger);
    }
  }
  if (!istendi) return std::nullopt;
  // Margins that leave nothing to print on are no margins at all.
  if (sonuc.sol + sonuc.sag >= sonuc.genislik || sonuc.ust + sonuc.alt >= sonuc.yukseklik)
    sonuc.ust = sonuc.sag = sonuc.alt = sonuc.sol = 0;
  return sonuc;
}

}  // namespace baski
