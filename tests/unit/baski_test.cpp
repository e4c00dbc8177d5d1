#include "platform/baski.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using baski::Kagit;

// GTK's default page setup here: A4 with quarter-inch margins.
const Kagit A4{210, 297, 6.35, 6.35, 6.35, 6.35, "iso_a4", false};

// One @page rule as the page reports it.
nlohmann::json kural(const std::string& secici, const std::string& boyut, const std::string& kenar = "",
                     nlohmann::json medya = nlohmann::json::array()) {
  nlohmann::json k{{"m", medya}, {"s", secici}};
  if (!boyut.empty()) k["boyut"] = {boyut, false};
  if (!kenar.empty())
    for (const char* ad : {"ust", "sag", "alt", "sol"}) k[ad] = {kenar, false};
  return k;
}

std::optional<Kagit> sec(const std::vector<nlohmann::json>& kurallar, const Kagit& varsayilan = A4,
                         const std::string& sayfaAdi = "") {
  return baski::kagitSec(baski::kurallariCoz(nlohmann::json(kurallar).dump()), varsayilan, sayfaAdi);
}

// A rule in the cascade layer of that order (unlayered rules have none, and come last).
nlohmann::json katmanda(nlohmann::json k, int katman, bool onemli = false) {
  k["k"] = katman;
  k["boyut"][1] = onemli;
  return k;
}

void ayni(const std::optional<Kagit>& k, const Kagit& beklenen, const std::string& ne) {
  ASSERT_TRUE(k) << ne;
  EXPECT_NEAR(k->genislik, beklenen.genislik, 1e-6) << ne;
  EXPECT_NEAR(k->yukseklik, beklenen.yukseklik, 1e-6) << ne;
  EXPECT_NEAR(k->ust, beklenen.ust, 1e-6) << ne;
  EXPECT_NEAR(k->sag, beklenen.sag, 1e-6) << ne;
  EXPECT_NEAR(k->alt, beklenen.alt, 1e-6) << ne;
  EXPECT_NEAR(k->sol, beklenen.sol, 1e-6) << ne;
  EXPECT_EQ(k->ad, beklenen.ad) << ne;
  EXPECT_EQ(k->yatay, beklenen.yatay) << ne;
}

TEST(Baski, BoyutlarVeBirimler) {
  struct Durum {
    std::string boyut;
    Kagit beklenen;
  };
  const Durum durumlar[] = {
      {"58mm 40mm", {58, 40, 0, 0, 0, 0, "", false}},
      {"210mm 297mm", {210, 297, 0, 0, 0, 0, "iso_a4", false}},
      {"297mm 210mm", {297, 210, 0, 0, 0, 0, "iso_a4", true}},
      {"a4 landscape", {297, 210, 0, 0, 0, 0, "iso_a4", true}},
      {"LANDSCAPE A5", {210, 148, 0, 0, 0, 0, "iso_a5", true}},
      {"a3 portrait", {297, 420, 0, 0, 0, 0, "iso_a3", false}},
      {"b5", {176, 250, 0, 0, 0, 0, "iso_b5", false}},
      {"jis-b4", {257, 364, 0, 0, 0, 0, "jis_b4", false}},
      {"letter", {215.9, 279.4, 0, 0, 0, 0, "na_letter", false}},
      {"legal landscape", {355.6, 215.9, 0, 0, 0, 0, "na_legal", true}},
      {"ledger", {279.4, 431.8, 0, 0, 0, 0, "na_ledger", false}},
      {"5cm", {50, 50, 0, 0, 0, 0, "", false}},
      {"2in 1in", {50.8, 25.4, 0, 0, 0, 0, "", false}},
      {"144pt 6pc", {50.8, 25.4, 0, 0, 0, 0, "", false}},
      {"96px 200q", {25.4, 50, 0, 0, 0, 0, "", false}},
      {"+58.0mm 4e1mm", {58, 40, 0, 0, 0, 0, "", false}},
      // Sizes rounded to pixels still name the paper, which then is exactly that paper.
      {"794px 1123px", {210, 297, 0, 0, 0, 0, "iso_a4", false}},
      // Orientation alone turns the default paper.
      {"landscape", {297, 210, 0, 0, 0, 0, "iso_a4", true}},
      {"portrait", {210, 297, 0, 0, 0, 0, "iso_a4", false}},
      {"auto", {210, 297, 0, 0, 0, 0, "iso_a4", false}},
  };
  for (const auto& d : durumlar) ayni(sec({kural("", d.boyut, "0")}), d.beklenen, d.boyut);
}

TEST(Baski, GecersizBoyutKuralSayilmaz) {
  for (const char* boyut :
       {"0mm 40mm", "-58mm 40mm", "58 40", "58mm 40mm 1mm", "58mm 40", "a4 a5", "landscape portrait", "a6",
        "58mm landscape", "1e9mm", "inf", "nanmm", "58mm,40mm", "10% 10%", "calc(58mm) 40mm", "mm"}) {
    EXPECT_FALSE(sec({kural("", boyut)})) << boyut;
    // ...and an earlier valid rule keeps its size.
    ayni(sec({kural("", "58mm 40mm"), kural("", boyut)}), {58, 40, 6.35, 6.35, 6.35, 6.35, "", false}, boyut);
  }
  EXPECT_FALSE(sec({}));
  EXPECT_FALSE(sec({kural("", "")}));
}

TEST(Baski, SonEslesenKuralKazanir) {
  // Each property from the last rule that declares it.
  auto k = sec({kural("", "a4", "1cm"), kural("", "58mm 40mm"), kural("", "", "0")});
  ayni(k, {58, 40, 0, 0, 0, 0, "", false}, "size and margin from different rules");

  nlohmann::json onemli = kural("", "a5");
  onemli["boyut"][1] = true;
  ayni(sec({onemli, kural("", "58mm 40mm", "0")}), {148, 210, 0, 0, 0, 0, "iso_a5", false}, "!important first");

  // The first page box: unnamed, a right page. :first is more specific than :right, which is more than none.
  ayni(sec({kural(":first", "a5", "0"), kural("", "a4")}), {148, 210, 0, 0, 0, 0, "iso_a5", false}, ":first");
  ayni(sec({kural(":right", "a3", "0"), kural("", "a4")}), {297, 420, 0, 0, 0, 0, "iso_a3", false}, ":right");
  ayni(sec({kural(":first", "a5", "0"), kural(":right", "a3")}), {148, 210, 0, 0, 0, 0, "iso_a5", false},
       ":first over :right");
  ayni(sec({kural(":left, :first", "a5", "0")}), {148, 210, 0, 0, 0, 0, "iso_a5", false}, "selector list");
  for (const char* baska : {":left", ":blank", "etiket", "etiket:first", ":first:left", ":nth(1)", ":first etiket"})
    EXPECT_FALSE(sec({kural(baska, "a5")})) << baska;
}

TEST(Baski, AdliSayfalar) {
  // The first page named "etiket": its rules match and are more specific than unnamed
  // ones; other names never match, and names keep their case.
  const Kagit A5{148, 210, 0, 0, 0, 0, "iso_a5", false};
  const Kagit ETIKET{58, 40, 0, 0, 0, 0, "", false};
  struct Durum {
    std::vector<nlohmann::json> kurallar;
    std::string ad;
    std::optional<Kagit> beklenen;
  };
  const Durum durumlar[] = {
      {{kural("etiket", "58mm 40mm", "0"), kural("", "a5", "0")}, "etiket", ETIKET},
      {{kural("etiket", "58mm 40mm", "0"), kural(":first", "a5", "0")}, "etiket", ETIKET},
      {{kural("etiket:first", "a5", "0"), kural("etiket", "58mm 40mm", "0")}, "etiket", A5},
      {{kural("etiket :first", "a5", "0"), kural("etiket", "58mm 40mm", "0")}, "etiket", A5},
      {{kural("etiket:left", "a5", "0"), kural("etiket", "58mm 40mm", "0")}, "etiket", ETIKET},
      {{kural("fatura, etiket", "58mm 40mm", "0")}, "etiket", ETIKET},
      {{kural("etiket", "58mm 40mm", "0"), kural("", "a5", "0")}, "", A5},
      {{kural("etiket", "58mm 40mm", "0"), kural("", "a5", "0")}, "fatura", A5},
      {{kural("etiket", "58mm 40mm", "0")}, "Etiket", std::nullopt},
      {{kural("etiket", "58mm 40mm", "0")}, "", std::nullopt},
  };
  for (const auto& d : durumlar) {
    auto k = sec(d.kurallar, A4, d.ad);
    std::string ne = nlohmann::json(d.kurallar).dump() + " on page '" + d.ad + "'";
    if (d.beklenen)
      ayni(k, *d.beklenen, ne);
    else
      EXPECT_FALSE(k) << ne;
  }
}

TEST(Baski, KatmanlarDahaOnce) {
  const Kagit A5{148, 210, 0, 0, 0, 0, "iso_a5", false};
  struct Durum {
    const char* ne;
    std::vector<nlohmann::json> kurallar;
    Kagit beklenen;
  };
  const Durum durumlar[] = {
      {"unlayered beats a later layered rule", {kural("", "a5", "0"), katmanda(kural("", "a3", "0"), 0)}, A5},
      {"a later layer beats an earlier one",
       {katmanda(kural("", "a5", "0"), 1), katmanda(kural("", "a3", "0"), 0)},
       A5},
      {"the layer comes before specificity", {kural("", "a5", "0"), katmanda(kural(":first", "a3", "0"), 0)}, A5},
      {"in one layer, the more specific rule",
       {katmanda(kural(":first", "a5", "0"), 2), katmanda(kural("", "a3", "0"), 2)},
       A5},
      // As Chromium has it: the layer order is not turned round for !important.
      {"!important: a later layer still beats an earlier one",
       {katmanda(kural("", "a3", "0"), 0, true), katmanda(kural("", "a5", "0"), 1, true)},
       A5},
      {"!important: unlayered still beats layered",
       {[] {
          auto k = kural("", "a5", "0");
          k["boyut"][1] = true;
          return k;
        }(),
        katmanda(kural("", "a3", "0"), 3, true)},
       A5},
      {"!important beats any layer", {katmanda(kural("", "a5", "0"), 0, true), kural("", "a3", "0")}, A5},
  };
  for (const auto& d : durumlar) ayni(sec(d.kurallar), d.beklenen, d.ne);
}

TEST(Baski, MedyaKosullari) {
  struct Durum {
    nlohmann::json medya;
    bool gecerli;
  };
  const Durum durumlar[] = {
      {{"print"}, true},
      {{"all"}, true},
      {{"PRINT"}, true},
      {{"screen"}, false},
      {{"screen, print"}, true},
      {{"only print and (min-width: 10mm)"}, true},
      {{"(orientation: landscape)"}, true},
      {{"not print"}, false},
      {{"not screen"}, true},
      {{"not (color)"}, false},
      {{"print", "screen"}, false},  // nested: both must hold
      {{"print", "all"}, true},
      {{""}, true},
  };
  for (const auto& d : durumlar) EXPECT_EQ(!!sec({kural("", "a5", "", d.medya)}), d.gecerli) << d.medya.dump();
}

TEST(Baski, Kenarlar) {
  // Only margins: the default paper with them.
  ayni(sec({kural("", "", "1cm")}), {210, 297, 10, 10, 10, 10, "iso_a4", false}, "margins alone");
  // What no rule sets keeps the default's margin.
  nlohmann::json ust = kural("", "58mm 40mm");
  ust["ust"] = {"2mm", false};
  ayni(sec({ust}), {58, 40, 2, 6.35, 6.35, 6.35, "", false}, "one side");
  // Percentages of the chosen page box: its width across, its height down.
  ayni(sec({kural("", "100mm 50mm", "10%")}), {100, 50, 5, 10, 5, 10, "", false}, "percent");
  // Negative, auto and unparsable margins are not declarations.
  for (const char* kenar : {"-1mm", "auto", "1", "calc(1mm)"})
    ayni(sec({kural("", "58mm 40mm", kenar)}), {58, 40, 6.35, 6.35, 6.35, 6.35, "", false}, kenar);
  // Margins that leave nothing to print on: none at all.
  ayni(sec({kural("", "10mm 10mm")}), {10, 10, 0, 0, 0, 0, "", false}, "default margins too wide");
  ayni(sec({kural("", "58mm 40mm", "20mm")}), {58, 40, 0, 0, 0, 0, "", false}, "margins too wide");
}

TEST(Baski, RaporGuvenilmez) {
  using baski::kurallariCoz;
  for (const char* bozuk : {"", "x", "{}", "null", "[", "\"[]\"", "[[[[[[[[[[]]]]]]]]]]"})
    EXPECT_TRUE(kurallariCoz(bozuk).empty()) << bozuk;
  // Deep nesting is refused without parsing it.
  EXPECT_TRUE(kurallariCoz(std::string(500000, '[') + std::string(500000, ']')).empty());
  EXPECT_TRUE(kurallariCoz("[" + std::string(1 << 20, ' ') + "]").empty());

  // Malformed rules are skipped, the good ones kept.
  auto k = kurallariCoz(R"([1, "x", null, {"s": 5}, {"boyut": "a4"}, {"boyut": ["a4"]}, {"boyut": ["a4", 1]},
      {"m": "print"}, {"m": [1]}, {"ust": [null, false]}, {"s": ":first", "m": ["print"], "boyut": ["a5", true]}])");
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(k[0].secici, ":first");
  EXPECT_EQ(k[0].medya, std::vector<std::string>{"print"});
  EXPECT_EQ(k[0].boyut.deger, "a5");
  EXPECT_TRUE(k[0].boyut.onemli);

  // Over-long texts are not read.
  EXPECT_TRUE(kurallariCoz(nlohmann::json::array({kural("", std::string(600, 'a'))}).dump()).empty());
  EXPECT_TRUE(kurallariCoz(nlohmann::json::array({kural(std::string(600, ':'), "a4")}).dump()).empty());

  // Only the last rules are kept; the last one still wins.
  std::vector<nlohmann::json> cok;
  for (int i = 0; i < 1000; ++i) cok.push_back(kural("", i == 999 ? "a5" : "a4", "0"));
  EXPECT_EQ(kurallariCoz(nlohmann::json(cok).dump()).size(), 256u);
  ayni(sec(cok), {148, 210, 0, 0, 0, 0, "iso_a5", false}, "many rules");
}

TEST(Baski, Rapor) {
  auto r = baski::raporCoz(R"({"t": 1700000000123, "cerceve": true, "ad": "etiket",
      "kurallar": [{"s": "etiket", "k": 2, "boyut": ["58mm 40mm", false]}, {"k": -1}, {"k": 1.5}]})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->zaman, 1700000000123.0);
  EXPECT_TRUE(r->cerceve);
  EXPECT_EQ(r->sayfaAdi, "etiket");
  ASSERT_EQ(r->kurallar.size(), 1u);  // layer orders that are not whole and in range are no rules
  EXPECT_EQ(r->kurallar[0].katman, 2);
  // Without a time it is no report: it could never be matched to its print.
  for (const char* bozuk : {"[]", "{}", R"({"t": "1"})", R"({"t": 1, "cerceve": 1})", R"({"t": 1, "ad": 5})"})
    EXPECT_FALSE(baski::raporCoz(bozuk)) << bozuk;
  EXPECT_FALSE(baski::raporCoz(R"({"t": 1, "ad": ")" + std::string(600, 'a') + "\"}"));
}

baski::Rapor raporu(double zaman, const std::string& ad) {
  baski::Rapor r;
  r.zaman = zaman;
  r.sayfaAdi = ad;
  return r;
}

TEST(Baski, RaporKendiBaskisina) {
  baski::RaporEslesmesi e;
  // In time: the report is its print's, once.
  e.geldi(raporu(1000, "bir"));
  ASSERT_TRUE(e.al());
  EXPECT_FALSE(e.al());

  // A print at 2000 waited 500 ms in vain; its report, read just before, comes later
  // (alone, or just before the next print's own): never used.
  e.vazgecildi(2000, 500);
  e.geldi(raporu(1999, "gec"));
  EXPECT_FALSE(e.al());
  e.geldi(raporu(1999, "gec"));
  e.geldi(raporu(2500, "iki"));
  auto r = e.al();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->sayfaAdi, "iki");
  // The next print's report, read after the print that gave up returned, is kept
  // even when it comes in before that stale one.
  e.vazgecildi(3000, 500);
  e.geldi(raporu(3500, "uc"));
  e.geldi(raporu(2999, "gec"));
  r = e.al();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->sayfaAdi, "uc");

  // A new document drops what is waiting.
  e.geldi(raporu(4000, "dort"));
  e.sifirla();
  EXPECT_FALSE(e.al());
}

}  // namespace
