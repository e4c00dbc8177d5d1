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
constexpr int EN_DERIN = 4;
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

std::optional<Belirlilik> ilkSayfaya(std::string_view secici) {
  secici = kirp(secici);
  if (secici.empty()) return Belirlilik{0, 0, 0};
  if (secici.front() != ':') return std::nullopt;  // a named page
  Belirlilik b{0, 0, 0};
  for (auto parca : bol(secici.substr(1), ':')) {
    std::string p = kucuk(parca);
    if (p == "first")
      ++std::get<1>(b);
    else if (p == "right")
      ++std::get<2>(b);
    else
      return std::nullopt;  // :left, :blank or unknown
  }
  return b;
}

std::optional<Belirlilik> ilkSayfaSecicisi(const std::string& secici) {
  std::optional<Belirlilik> en;
  for (auto s : bol(secici, ','))
    if (auto b = ilkSayfaya(s); b && (!en || *b > *en)) en = b;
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
  std::tuple<bool, Belirlilik> enSira{};
  for (const auto& a : adaylar) {
    const Bildirim& b = a.kural->*alan;
    if (b.deger.empty() || !gecerli(b.deger)) continue;
    std::tuple<bool, Belirlilik> sira{b.onemli, a.belirlilik};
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

std::vector<SayfaKurali> kurallariCoz(std::string_view json) {
  std::vector<SayfaKurali> sonuc;
  if (json.size() > EN_COK_METIN) return sonuc;
  // The report is flat (rules holding lists of texts); deeper nesting is not a
  // report, and is refused before parsing so it costs no stack.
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
      if (++derinlik > EN_DERIN) return sonuc;
    }
    if (c == ']' || c == '}') --derinlik;
  }
  auto j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_array()) return sonuc;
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

std::optional<Kagit> kagitSec(const std::vector<SayfaKurali>& kurallar, const Kagit& varsayilan) {
  std::vector<Aday> adaylar;
  for (const auto& k : kurallar) {
    if (!std::all_of(k.medya.begin(), k.medya.end(), medyaYazdirmada)) continue;
    if (auto b = ilkSayfaSecicisi(k.secici)) adaylar.push_back({&k, *b});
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
      if ((i.yon == Yon::yatay && !yatay) || (i.yon == Yon::dikey && yatay))
        std::swap(sonuc.genislik, sonuc.yukseklik);
      standartAdVer(sonuc);
    }
  }

  // Percentages of margins refer to the page box: its width across, its height down.
  struct Kenar {
    const Bildirim SayfaKurali::*alan;
    double Kagit::*hedef;
    double yuzde;
  };
  for (auto [alan, hedef, yuzde] : {Kenar{&SayfaKurali::ust, &Kagit::ust, sonuc.yukseklik},
                                    Kenar{&SayfaKurali::sag, &Kagit::sag, sonuc.genislik},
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

// Runs in a script world of the host's own, where the page cannot reach its
// globals; the style sheets are the page's. Sheets of another origin cannot be
// read and are skipped. @supports blocks count when the engine supports their
// condition; the media lists go to kagitSec.
const char* const KURAL_BETIGI = R"JS((function () {
  var kurallar = [], butce = 5000, EN_COK = 256;
  function kes(s) { return String(s == null ? '' : s).slice(0, 512); }
  function bildirim(st, ad) {
    var d = kes(st.getPropertyValue(ad));
    return d ? [d, st.getPropertyPriority(ad) === 'important'] : undefined;
  }
  function ile(medya, m) {
    m = m && m.mediaText;
    return m ? medya.concat(kes(m)) : medya;
  }
  function yaprak(ss, medya, derinlik) {
    var liste;
    try {
      if (!ss || ss.disabled) return;
      medya = ile(medya, ss.media);
      liste = ss.cssRules;
    } catch (e) { return; }
    yuru(liste, medya, derinlik);
  }
  function yuru(liste, medya, derinlik) {
    if (!liste || derinlik > 8) return;
    for (var i = 0, n = liste.length; i < n && butce > 0; i++, butce--) {
      try {
        var r = liste[i];
        if (r.type === 6) {
          var st = r.style;
          kurallar.push({ m: medya, s: kes(r.selectorText), boyut: bildirim(st, 'size'),
            ust: bildirim(st, 'margin-top'), sag: bildirim(st, 'margin-right'),
            alt: bildirim(st, 'margin-bottom'), sol: bildirim(st, 'margin-left') });
          if (kurallar.length > EN_COK) kurallar.shift();
        } else if (r.type === 3) {
          yaprak(r.styleSheet, ile(medya, r.media), derinlik + 1);
        } else if (r.type === 4) {
          yuru(r.cssRules, ile(medya, r.media), derinlik + 1);
        } else if (r.type === 12) {
          if (CSS.supports(r.conditionText)) yuru(r.cssRules, medya, derinlik + 1);
        } else if (r.cssRules) {
          yuru(r.cssRules, medya, derinlik + 1);
        }
      } catch (e) {}
    }
  }
  var ss = document.styleSheets;
  for (var i = 0; i < ss.length && butce > 0; i++) yaprak(ss[i], [], 0);
  return JSON.stringify(kurallar);
}))JS";

}  // namespace baski
