/*
 * Checks the texts the launcher page is built from, then the page itself. The application list,
 * the icon map and the base64 encoder are tested by direct calls, with no fixture. The page test
 * runs on the Sahne fixture, whose yanitla callback answers the page builder's question about the
 * desktop's rules, so it must be set before the page is built. The page is then searched for the
 * same list text the first test pins down.
 */
#include "launcher/baslatici.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "sahne.h"
#include "temel/base64.h"
#include "temel/gomulu.h"

namespace {

TEST(Baslatici, UygulamalarJsonu) {
  std::string u = uygulamalarJson();
  // substr counts bytes, and each Turkish letter here takes two in UTF-8, so rewording the first
  // entry means recounting 172.
  EXPECT_EQ(u.substr(0, 172),
            "[{\"anahtar\":\"zedefter\",\"ad\":\"ZEDEFTER\",\"aciklama\":\"Ön muhasebe, stok, e-Fatura ve kasa\","
            "\"adres\":\"https://zedefter.zenira.com.tr/\",\"grup\":\"İşletme\"},{\"anahtar\":\"zetezgah\"");
  auto j = nlohmann::json::parse(u);
  ASSERT_EQ(j.size(), 11u);
  EXPECT_EQ(j[10]["ad"], "ZENİRA Yönetim");
  EXPECT_EQ(j[10]["adres"], "https://zenira.com.tr/admin");
  EXPECT_EQ(sayfaIcinJson("a<b>&c\u2028d\u2029e\"\\\n"), "\"a\\u003cb\\u003e\\u0026c\\u2028d\\u2029e\\\"\\\\\\n\"");
}

TEST(Baslatici, SimgelerJsonu) {
  auto j = nlohmann::json::parse(simgelerJson());
  ASSERT_EQ(j.size(), 11u);
  std::string s = simgelerJson();
  // rfind from position 0 can match only at the start, making this a prefix test.
  EXPECT_EQ(s.rfind("{\"zedefter\":\"data:image/png;base64,iVBORw0KGgo", 0), 0u);
  EXPECT_EQ(j["zenira"], "data:image/png;base64," + base64(*gomulu::dosya("simge/zenira.png")));
  EXPECT_EQ(s.find(' '), std::string::npos);
}

TEST(Baslatici, Base64) {
  // Lengths 1, 2 and 3 give two, one and no padding signs; the bytes above 0x7f catch an encoder
  // that sign-extends char.
  const std::vector<std::pair<std::string, std::string>> d = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe\xfd", "//79"}};
  for (auto& [girdi, cikti] : d) EXPECT_EQ(base64(girdi), cikti);
}

class BaslaticiSayfasi : public Sahne {};

// The placeholders are all replaced; the status line speaks of the user's own desktop.
TEST_F(BaslaticiSayfasi, YerTutucularVeMasaustununSozleri) {
  struct D {
    std::string kurallar, kurulmadi, kurulu;
  };
  for (const auto& d :
       std::vector<D>{{"windows", "Programı kurarak Başlat menüsüne ve masaüstüne kısayolları ekleyin.",
                       "Başlat menüsü › ZENİRA klasöründe her uygulamanın kendi kısayolu var."},
                      {"freedesktop", "Programı kurarak uygulama menüsüne ve masaüstüne kısayolları ekleyin.",
                       "Uygulama menüsünde her uygulamanın kendi kısayolu var."}}) {
    // Holds d by reference, so it is set anew in each round, before the page is built.
    yanitla = [&](const json& o, betikli::Tur) -> json {
      if (o["olay"] == "masaustuKurallari") return {{"kurallar", d.kurallar}};
      return json::object();
    };
    std::string s = baslaticiSayfasi();
    EXPECT_EQ(s.find("{{"), std::string::npos) << d.kurallar;
    EXPECT_NE(s.find("const U = " + uygulamalarJson() + ";"), std::string::npos);
    EXPECT_NE(s.find("<title>ZENİRA Masaüstü</title>"), std::string::npos);
    EXPECT_NE(s.find("<span id=\"durumMetin\">" + d.kurulmadi + "</span>"), std::string::npos) << d.kurallar;
    EXPECT_NE(s.find("const KURULU_METNI = \"" + d.kurulu + "\";"), std::string::npos) << d.kurallar;
  }
}

}  // namespace
