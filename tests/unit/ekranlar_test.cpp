// The host's own screens in place of the engine's: the page of an address that could
// not be opened, and the look of a page's script dialogs.
#include "host/ekranlar.h"

#include <gmock/gmock.h>

#include "host/pencere.h"
#include "sahne.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Rows pair a status number with the sentence the page must show for it. Numbers 12 and 6 share
// one sentence, as do 2 and 5. The row with 99 checks the fallback: a number without a sentence of
// its own gets the same text as 0.
TEST(YuklenemediSayfasi, NedenAdresVeYenidenDene) {
  struct D {
    int durum;
    std::string neden;
  };
  for (const auto& d : std::vector<D>{
           {13, "Sunucunun adı bulunamadı: bilgisayar internete bağlı değil ya da ad sunucusuna ulaşılamıyor."},
           {12, "Sunucuya bağlanılamadı."},
           {6, "Sunucuya bağlanılamadı."},
           {7, "Sunucu zamanında yanıt vermedi."},
           {10, "Sunucuyla bağlantı yarıda kesildi."},
           {2, "Sunucunun güvenlik sertifikası doğrulanamadığı için bağlantı kurulmadı."},
           {5, "Sunucunun güvenlik sertifikası doğrulanamadığı için bağlantı kurulmadı."},
           {0, "Sayfa yüklenemedi."},
           {99, "Sayfa yüklenemedi."},
       }) {
    std::string s = yuklenemediSayfasi("https://zedefter.zenira.com.tr/", d.durum, "Error resolving");
    // The paragraph tags are part of the match, so the sentence has to fill its paragraph alone.
    EXPECT_THAT(s, HasSubstr("<p>" + d.neden + "</p>")) << d.durum;
    EXPECT_THAT(s, HasSubstr("Adres: <span class=\"adres\">https://zedefter.zenira.com.tr/</span>"));
    EXPECT_THAT(s, HasSubstr("Tarayıcının bildirdiği neden: Error resolving</p>"));
    EXPECT_THAT(s, HasSubstr(">Yeniden dene</button>"));
    EXPECT_THAT(s, HasSubstr("<html lang=\"tr\">"));
    // A leftover "{{" would be a placeholder nobody filled. The check works here because neither
    // the address nor the reason passed in contains braces.
    EXPECT_THAT(s, Not(HasSubstr("{{")));
  }
}

// The address and the engine's words come from outside: escaped, cut when long, and
// never read again as placeholders.
TEST(YuklenemediSayfasi, DisaridanGelenKacarVeKisalir) {
  // Each value names the other's placeholder, so filling the page in two passes over the same text
  // would pull one value into the other.
  std::string s = yuklenemediSayfasi("https://a.zenira.com.tr/<img src=x onerror=alert(1)>?\"'&{{NEDEN}}", 13,
                                     "</p><script>alert(2)</script> {{ADRES}}");
  // Braces are not escaped, so {{NEDEN}} must come out literally; a second pass would have put the
  // reason in its place.
  EXPECT_THAT(s, HasSubstr("https://a.zenira.com.tr/&lt;img src=x onerror=alert(1)&gt;?&quot;&#39;&amp;{{NEDEN}}"));
  EXPECT_THAT(s, HasSubstr("&lt;/p&gt;&lt;script&gt;alert(2)&lt;/script&gt; {{ADRES}}"));
  EXPECT_THAT(s, Not(HasSubstr("<img")));
  EXPECT_EQ(s.find("<script>alert"), std::string::npos);
  // The page with nothing long in it, the base from which growth is measured.
  const size_t bos = yuklenemediSayfasi("", 0, "").size();
  // Both inputs are 1 << 20 = 1048576 characters. The run of '<' is the harder one, since each
  // becomes the four characters "&lt;": the limit of 4000 more bytes covers both values after
  // escaping.
  std::string uzun = yuklenemediSayfasi("https://a/" + std::string(1 << 20, 'a'), 0, std::string(1 << 20, '<'));
  EXPECT_LT(uzun.size(), bos + 4000);
  EXPECT_THAT(uzun, HasSubstr("…"));
  // An empty reason is not left blank; a word for "unknown" stands in.
  EXPECT_THAT(yuklenemediSayfasi("", 0, ""), HasSubstr("neden: bilinmiyor</p>"));
}

TEST(DiyalogGorunumu, TurlerVeGuvenliVarsayilan) {
  struct D {
    int tur;
    std::string metin, tamam, iptal;
    // True only for the alert, which has no second button. Where there is something to cancel, the
    // confirming button must not be the default.
    bool tamamVarsayilan;
  };
  for (const auto& d : std::vector<D>{
           {platform::SCRIPT_DIALOG_KIND_ALERT, "Kaydedildi.", "Tamam", "", true},
           {platform::SCRIPT_DIALOG_KIND_CONFIRM, "“Süt” silinsin mi?", "Tamam", "İptal", false},
           {platform::SCRIPT_DIALOG_KIND_PROMPT, "Adı?", "Tamam", "İptal", false},
           // The page's own words are not shown before it is left.
           {platform::SCRIPT_DIALOG_KIND_BEFOREUNLOAD,
            "Bu sayfadan ayrılmak istiyor musunuz? Yaptığınız değişiklikler kaydedilmemiş olabilir.", "Ayrıl",
            "Sayfada kal", false},
       }) {
    // The row of kind 3 sends words other than the ones it expects back, which proves the fixed
    // text replaces the page's.
    auto g = diyalogGorunumu("ZERAF", {.tur = d.tur, .metin = d.tur == 3 ? "Gitme!" : d.metin, .varsayilan = ""});
    // An assertion that stops the test, because the lines below dereference the result and an
    // unknown kind gives an empty one.
    ASSERT_TRUE(g) << d.tur;
    EXPECT_EQ(g->baslik, "ZERAF");
    EXPECT_EQ(g->metin, d.metin);
    EXPECT_EQ(g->tamam, d.tamam);
    EXPECT_EQ(g->iptal, d.iptal);
    EXPECT_EQ(g->tamamVarsayilan, d.tamamVarsayilan) << d.tur;
  }
  EXPECT_FALSE(diyalogGorunumu("ZERAF", {.tur = 7, .metin = "", .varsayilan = ""}));
  // A page's message of any size makes a dialog that fits on the screen.
  auto g = diyalogGorunumu("ZERAF", {.tur = 0, .metin = std::string(10 << 20, 'x'), .varsayilan = ""});
  // 10 << 20 = 10485760 bytes go in; the limit counts bytes, not characters.
  EXPECT_LT(g->metin.size(), 2100u);
  std::string satirlar;
  for (int i = 0; i < 1000; ++i) satirlar += "satır\n";
  g = diyalogGorunumu("ZERAF", {.tur = 0, .metin = satirlar, .varsayilan = ""});
  // Thirty lines of "satır\n" are 30 × 7 = 210 bytes, far below the length limit above, so this
  // shows a separate limit on lines.
  EXPECT_EQ(std::count(g->metin.begin(), g->metin.end(), '\n'), 30);
}

// Through the window, as the engine asks: the window's title on its dialogs.
class Ekranlar : public ProfilliSahne {
 protected:
  Ekranlar() : ProfilliSahne("ekranlar") {}
  void SetUp() override {
    ProfilliSahne::SetUp();
    ortam["LOCALAPPDATA"] = kok.string();
    // Profile requests are answered first; whatever is not named here gets an empty object.
    yanitla = [this](const json& o, betikli::Tur) -> json {
      if (auto y = profilYaniti(o)) return *y;
      if (o["olay"] == "calismaZamaniSurumu") return {{"surum", "131.0.2903.112"}};
      return json::object();
    };
  }
};

TEST_F(Ekranlar, PencereninBasligiVeSayfasi) {
  // Both commands are queued before the window is opened, and the recorded events are read after
  // pencere returns.
  komutlar.push_back({{"komut", "gezinmeHatasi"},
                      {"adres", "https://zedefter.zenira.com.tr/"},
                      {"durum", 13},
                      {"neden", "Error resolving “zedefter.zenira.com.tr”: Name or service not known"}});
  komutlar.push_back({{"komut", "betikDiyalogu"}, {"tur", 1}, {"metin", "Programı kapat?"}});
  pencere({.anahtar = "zedefter",
           .adres = "https://zedefter.zenira.com.tr/",
           .baslik = "ZEDEFTER",
           .genislik = 1440,
           .yukseklik = 900});
  auto sayfa = olaylari("hataSayfasi");
  ASSERT_EQ(sayfa.size(), 1u);
  EXPECT_EQ(sayfa[0]["adres"], "https://zedefter.zenira.com.tr/");
  EXPECT_THAT(sayfa[0]["html"].get<std::string>(),
              HasSubstr("Tarayıcının bildirdiği neden: Error resolving “zedefter.zenira.com.tr”: Name or service not "
                        "known</p>"));
  auto d = olaylari("diyalogGorunumu");
  ASSERT_EQ(d.size(), 1u);
  // Compared as a whole object, so a missing or an extra field fails too. Kind 1 is the question
  // with two buttons.
  EXPECT_EQ(d[0]["gorunum"], json({{"baslik", "ZEDEFTER"},
                                   {"metin", "Programı kapat?"},
                                   {"tamam", "Tamam"},
                                   {"iptal", "İptal"},
                                   {"tamamVarsayilan", false}}));
}

}  // namespace
