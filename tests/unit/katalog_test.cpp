/*
 * Pins the catalogue's two tables, web applications and programs: exact-key lookup, the display
 * name derived from a row, and the rules the rows keep. Lookups are compared by address, so they
 * must return pointers into the tables, not copies. Row order counts too, since other checks reach
 * rows by index.
 */
#include "app/katalog.h"

#include <gtest/gtest.h>

#include <set>

#include "app/urun.h"

namespace {

TEST(Katalog, BulmaTamVeHarfDuyarli) {
  ASSERT_NE(katalog::uygulamaBul("zedefter"), nullptr);
  EXPECT_EQ(katalog::uygulamaBul("zedefter"), &katalog::uygulamalar[0]);
  EXPECT_EQ(katalog::uygulamaBul("ZEDEFTER"), nullptr);
  EXPECT_EQ(katalog::uygulamaBul("zedefter "), nullptr);
  EXPECT_EQ(katalog::uygulamaBul(""), nullptr);
  EXPECT_EQ(katalog::uygulamaBul("zeraf"), nullptr);
  EXPECT_EQ(katalog::programBul("zeraf"), &katalog::programlar[0]);
  EXPECT_EQ(katalog::programBul("zegor")->Ad, "ZEGÖR Kiosk");
  EXPECT_EQ(katalog::programBul("zedefter"), nullptr);
}

TEST(Katalog, GorunenAd) {
  // The display name can differ from the stored Ad: row 6 stores "ZEDEPO-B2B" and must show as
  // "ZEDEPO B2B".
  const std::vector<std::pair<const char*, const char*>> durumlar = {
      {"zedefter", "ZEDEFTER"},         {"zenira", "ZENİRA Yönetim"},
      {"zetezgah", "ZETEZGAH Kasa"},    {"zeders", "ZEDERS"},
      {"zebilanco", "ZEBİLANÇO Büro"},  {"zedepo", "ZEDEPO B2B"},
      {"zepazar", "ZEPAZAR Pazaryeri"},
  };
  for (auto [anahtar, ad] : durumlar) EXPECT_EQ(katalog::gorunenAd(*katalog::uygulamaBul(anahtar)), ad) << anahtar;
  EXPECT_EQ(katalog::gorunenAd(*katalog::programBul("zegor")), "ZEGÖR Kiosk");
  EXPECT_EQ(katalog::gorunenAd(*katalog::programBul("zeraf")), "ZERAF");
}

TEST(Katalog, SatirlarVeDegismezler) {
  const char* sira[] = {"zedefter", "zetezgah", "zeteklif", "zebilanco", "zekadro", "zearac",
                        "zedepo",   "zepazar",  "zekopuk",  "zeders",    "zenira"};
  // Shared by both loops, so a key used in both tables fails as a duplicate just as one repeated
  // within a table does.
  std::set<std::string_view> anahtarlar;
  for (size_t i = 0; i < katalog::uygulamalar.size(); ++i) {
    const auto& s = katalog::uygulamalar[i];
    // sira is indexed up to the table's size, so a new application needs its key added there at
    // the same position.
    EXPECT_EQ(s.Anahtar, sira[i]);
    EXPECT_TRUE(anahtarlar.insert(s.Anahtar).second);
    EXPECT_FALSE(s.Adres.empty());
    for (auto alan : {s.Anahtar, s.Ad, s.Aciklama, s.Adres, s.Grup}) EXPECT_EQ(alan.find('\''), std::string_view::npos);
  }
  for (const auto& s : katalog::programlar) {
    EXPECT_TRUE(anahtarlar.insert(s.Anahtar).second);
    // An empty address tells programs from web applications, whose address must be filled.
    EXPECT_TRUE(s.Adres.empty());
    EXPECT_EQ(s.Grup, "Program");
  }
  EXPECT_EQ(katalog::uygulamalar[0].Adres, "https://zedefter.zenira.com.tr/");
  EXPECT_EQ(katalog::uygulamalar[6].Ad, "ZEDEPO-B2B");
  EXPECT_EQ(katalog::uygulamalar[8].Aciklama, "Oto yıkama NFC kartlı kontör sistemi");
  EXPECT_EQ(katalog::uygulamalar[10].Adres, "https://zenira.com.tr/admin");
  EXPECT_EQ(urun::surum, "1.1.0");

  // Groups in the order they first occur.
  std::vector<std::string_view> gruplar;
  // A linear search keeps the order of first occurrence, which a set would lose by sorting.
  for (const auto& s : katalog::uygulamalar)
    if (std::find(gruplar.begin(), gruplar.end(), s.Grup) == gruplar.end()) gruplar.push_back(s.Grup);
  EXPECT_EQ(gruplar, (std::vector<std::string_view>{"İşletme", "Hizmet", "Yönetim"}));
}

}  // namespace
