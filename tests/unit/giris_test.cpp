/*
 * Checks how a start of the program picks its path, first by calling baslangicKarari directly and
 * then by running giris against recorded events. The direct tests pass whether the runtime is
 * present, the command-line tokens and a single-product key, and compare the chosen path and
 * catalogue row. Conversion between UTF-8 and UTF-16 is tested in between. The fixture tests set
 * yanitla to answer the events the code raises, make the call, and then read the events back
 * through olaylar or olaylari, so yanitla must be set before the call it serves.
 */
#include "giris/giris.h"

#include <gmock/gmock.h>

#include "app/masaustu.h"
#include "host/calisma_zamani.h"
#include "sahne.h"
#include "temel/metin.h"

namespace {

struct KararDurumu {
  std::vector<std::string> tokenlar;
  BaslangicYolu yol;
  const char* anahtar;  // the row's key, or null
};

// Tokens are scanned from the left and the first one that settles a path wins. With "--uygulama",
// "zedefter", "--kaldir" the application opens, but with "--uygulama", "--kaldir" the second token
// is no application key, so the scan goes on and removal is chosen. Unknown keys are passed over
// in the same way, which is how "yok" followed by a second "--uygulama" still reaches "zeders".
TEST(BaslangicKarari, TokenTablosu) {
  using enum BaslangicYolu;
  const std::vector<KararDurumu> durumlar = {
      {{}, baslatici, nullptr},
      {{"--uygulama", "zedefter"}, uygulama, "zedefter"},
      {{"--UYGULAMA", "ZEDEFTER"}, uygulama, "zedefter"},
      {{"--Uygulama", "ZeNiRa"}, uygulama, "zenira"},
      {{"--uygulama"}, baslatici, nullptr},
      {{"--uygulama", "--kaldir"}, kaldir, nullptr},
      {{"--uygulama", "zedefter", "--kaldir"}, uygulama, "zedefter"},
      {{"--kaldir", "--uygulama", "zedefter"}, kaldir, nullptr},
      {{"--KALDIR"}, kaldir, nullptr},
      {{"--uygulama", "zeraf"}, baslatici, nullptr},
      {{"--uygulama", "zegor"}, baslatici, nullptr},
      {{"--uygulama=zedefter"}, baslatici, nullptr},
      {{"--uygulama", "yok", "--uygulama", "zeders"}, uygulama, "zeders"},
      {{"x", "", "--uygulama", "zearac"}, uygulama, "zearac"},
      {{"--uygulama", "ZEDEFTER "}, baslatici, nullptr},
      // Dotted capital İ does not lower to a plain i.
      {{"--uygulama", "ZENİRA"}, baslatici, nullptr},
      {{"--kaldır"}, baslatici, nullptr},
      // The Kelvin sign lowers to k, as Unicode lower-casing does.
      {{"--uygulama", "ze\u212Aadro"}, uygulama, "zekadro"},
      {{std::string("--kaldir\0x", 10)}, baslatici, nullptr},
      {{"--uygulama", std::string("zedefter\0", 9)}, baslatici, nullptr},
      {{"\xff\xfe", "--uygulama", "\xc3"}, baslatici, nullptr},
      {{"", ""}, baslatici, nullptr},
  };
  for (const auto& d : durumlar) {
    auto k = baslangicKarari(true, d.tokenlar, "");
    // Brackets around each token keep empty tokens and trailing spaces visible in a failure
    // message: two empty tokens print as "[][]".
    std::string ad;
    for (auto& t : d.tokenlar) ad += "[" + t + "]";
    EXPECT_EQ(k.yol, d.yol) << ad;
    if (d.anahtar) {
      // The assertion must come before satir is dereferenced. It leaves the whole test, so the
      // rows after a null satir are not run.
      ASSERT_NE(k.satir, nullptr) << ad;
      EXPECT_EQ(k.satir->Anahtar, d.anahtar) << ad;
    } else if (d.yol != BaslangicYolu::tekil) {
      EXPECT_EQ(k.satir, nullptr) << ad;
    }
  }
}

// A missing runtime outranks both the tokens and the single-product key, since nothing else could
// be shown without it.
TEST(BaslangicKarari, CalismaZamaniHerSeydenOnce) {
  for (auto tokenlar : std::vector<std::vector<std::string>>{{}, {"--kaldir"}, {"--uygulama", "zedefter"}}) {
    EXPECT_EQ(baslangicKarari(false, tokenlar, "").yol, BaslangicYolu::calismaZamaniYok);
    EXPECT_EQ(baslangicKarari(false, tokenlar, "zeraf").yol, BaslangicYolu::calismaZamaniYok);
  }
}

TEST(BaslangicKarari, TekilAnahtar) {
  // The single-product key beats "--kaldir". It may also name a program such as "zeraf", which the
  // "--uygulama" token does not accept.
  auto k = baslangicKarari(true, {"--kaldir"}, "zeraf");
  EXPECT_EQ(k.yol, BaslangicYolu::tekil);
  EXPECT_EQ(k.satir->Anahtar, "zeraf");
  EXPECT_EQ(baslangicKarari(true, {}, "zetezgah").satir->Anahtar, "zetezgah");
  // A key that names no row leaves the suite's paths in force; lookups are exact.
  EXPECT_EQ(baslangicKarari(true, {"--kaldir"}, "yok").yol, BaslangicYolu::kaldir);
  EXPECT_EQ(baslangicKarari(true, {}, "ZERAF").yol, BaslangicYolu::baslatici);
}

TEST(U16, NulVeGecersizBaytlar) {
  EXPECT_EQ(metin::u16("ZENİRA"), std::u16string(u"ZENİRA"));
  EXPECT_EQ(metin::u16(""), std::u16string());
  // UTF-16 text with a NUL inside is refused with no value, while an invalid byte is replaced by
  // U+FFFD and the rest is kept.
  EXPECT_FALSE(metin::u16(std::string("a\0b", 3)).has_value());
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xff
  // escape.
  EXPECT_EQ(metin::u16("a\xff"
                       "b"),
            std::u16string(u"a\uFFFDb"));
  EXPECT_EQ(metin::u16("\xF0\x9F\x98\x80"), std::u16string(u"\U0001F600"));
  EXPECT_EQ(metin::u8(u"\U0001F600 ş"), "\xF0\x9F\x98\x80 ş");
}

class Giris : public Sahne {};

TEST_F(Giris, MesajVeSoruBayraklari) {
  // The reply function sees every event, so it answers the box with 6 and gives other events an
  // empty object. A reply of 6 makes soru true and 7 makes it false.
  yanitla = [](const json& o, betikli::Tur) {
    return o["olay"] == "mesajKutusu" ? json{{"sonuc", 6}} : json::object();
  };
  mesaj("Başlık", "Metin");
  EXPECT_TRUE(soru("S", "?"));
  yanitla = [](const json&, betikli::Tur) { return json{{"sonuc", 7}}; };
  EXPECT_FALSE(soru("S", "?"));
  // One mesaj and two soru calls give three boxes in call order. The size is asserted first
  // because the entries are then read by index.
  auto k = olaylari("mesajKutusu");
  ASSERT_EQ(k.size(), 3u);
  EXPECT_EQ(k[0]["bayrak"], 0x40);
  EXPECT_EQ(k[0]["baslik"], "Başlık");
  EXPECT_EQ(k[1]["bayrak"], 0x24);
  // A text holding NUL reaches the box as a null pointer: an empty text.
  mesaj(std::string("a\0b", 3), "x");
  EXPECT_TRUE(olaylari("mesajKutusu").back()["baslik"].is_null());
}

TEST_F(Giris, GetInstalledVersionUcSonuc) {
  // An answer ends in one of three ways: a version, both fields empty when no runtime is found, or
  // an error text. Codes 0x80070002 and 0x00000002 both count as not found; other codes are
  // printed in upper-case hex without padding, so 0x1A stays "0x1A".
  struct D {
    json yanit;
    std::string surum, hata;
  };
  const std::vector<D> durumlar = {
      {{{"surum", "120.0.2210.91"}}, "120.0.2210.91", ""},
      {{{"surum", ""}}, "", ""},
      {{{"kod", 0x80070002u}}, "", ""},
      {{{"kod", 0x00000002u}}, "", ""},
      {{{"kod", 0x80004005u}}, "", "GetAvailableCoreWebView2BrowserVersionString returned HRESULT 0x80004005"},
      {{{"kod", 0x1Au}}, "", "GetAvailableCoreWebView2BrowserVersionString returned HRESULT 0x1A"},
      {{{"yukleyiciHatasi", "WebView2Loader.dll bulunamadı"}}, "", "WebView2Loader.dll bulunamadı"},
  };
  for (const auto& d : durumlar) {
    yanitla = [&](const json&, betikli::Tur) { return d.yanit; };
    auto s = calismaZamani::GetInstalledVersion();
    EXPECT_EQ(s.surum, d.surum) << d.yanit;
    EXPECT_EQ(s.hata, d.hata) << d.yanit;
  }
}

TEST_F(Giris, CalismaZamaniYoksaMesajVeIndirmeSayfasi) {
  yanitla = [](const json& o, betikli::Tur) {
    return o["olay"] == "calismaZamaniSurumu" ? json{{"kod", 0x80070002u}} : json::object();
  };
  for (auto tokenlar : std::vector<std::vector<std::string>>{{}, {"--kaldir"}, {"--uygulama", "zedefter"}}) {
    // Events pile up across runs, so they are cleared to make index 0 below belong to the current
    // token list.
    olaylar.clear();
    giris(tokenlar);
    // Environment and file lookups are left out of the order check, so their number may change
    // without breaking this test. The version query, the message and the page must still follow
    // one another.
    std::vector<std::string> sira;
    for (auto& o : olaylar)
      if (o["olay"] != "ortam" && o["olay"] != "dosyaTuru") sira.push_back(o["olay"]);
    EXPECT_THAT(sira, ::testing::ElementsAre("calismaZamaniSurumu", "mesajKutusu", "surecBaslat"));
    auto m = olaylari("mesajKutusu")[0];
    EXPECT_EQ(m["baslik"], "ZENİRA Masaüstü");
    EXPECT_EQ(m["metin"],
              "Bu program Microsoft Edge WebView2 çalışma zamanını kullanır ve bilgisayarınızda bulunamadı.\n\n"
              "Windows 10/11'de genellikle kuruludur. Kurmak için:\nhttps://go.microsoft.com/fwlink/p/?LinkId=2124703");
    auto s = olaylari("surecBaslat")[0];
    EXPECT_EQ(s["program"], "rundll32");
    EXPECT_EQ(s["argumanlar"],
              json({"url.dll,FileProtocolHandler", "https://go.microsoft.com/fwlink/p/?LinkId=2124703"}));
    EXPECT_EQ(s["bekle"], false);
  }
}

TEST_F(Giris, UygulamaKimligiVeBaslaticiKimligi) {
  yanitla = [](const json& o, betikli::Tur) {
    return o["olay"] == "calismaZamaniSurumu" ? json{{"surum", "131.0.1"}} : json::object();
  };
  giris({"--UYGULAMA", "ZEDEFTER"});
  giris({"--uygulama"});
  // The identity takes the key from the catalogue row, so "ZEDEFTER" on the command line still
  // gives the lower-case suffix. "--uygulama" without a key falls back to the launcher, whose
  // identity has no suffix. One identity event per run is expected.
  auto k = olaylari("uygulamaKimligi");
  ASSERT_EQ(k.size(), 2u);
  EXPECT_EQ(k[0]["kimlik"], "ZENIRA.Dirazidu.zedefter");
  EXPECT_EQ(k[1]["kimlik"], "ZENIRA.Dirazidu");
}

}  // namespace
