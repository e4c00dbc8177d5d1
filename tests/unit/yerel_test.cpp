#include "local/yerel.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "app/katalog.h"
#include "host/yerlesim.h"
#include "local/belge.h"
#include "local/disa_kayit.h"
#include "sahne.h"
#include "temel/gomulu.h"
#include "temel/metin.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

const uygulama& zeraf() { return *katalog::programBul("zeraf"); }
const uygulama& zegor() { return *katalog::programBul("zegor"); }

class Yerel : public ProfilliSahne {
 protected:
  Yerel() : ProfilliSahne("yerel") {}
  void SetUp() override {
    ProfilliSahne::SetUp();
    ::setenv("LOCALAPPDATA", (kok / "Local").c_str(), 1);
    ::setenv("USERPROFILE", (kok / "ev").c_str(), 1);
    ::setenv("TEMP", (kok / "Temp").c_str(), 1);
  }

  fs::path veri() { return kok / "Local" / "ZENIRA" / "Veri"; }
  // The names in the data folder, sorted.
  std::vector<std::string> dosyalar() {
    std::vector<std::string> s;
    for (const auto& e : fs::directory_iterator(veri())) s.push_back(e.path().filename().string());
    std::sort(s.begin(), s.end());
    return s;
  }
  fs::path disari() { return kok / "ev" / "Documents" / "ZENİRA"; }

  // The names of the file events since the last clear, in order.
  std::vector<std::string> dosyaOlaylari() {
    std::vector<std::string> s;
    std::lock_guard<std::mutex> k(kilit);
    for (const auto& o : olaylar) {
      std::string ad = o.value("olay", "");
      if (ad == "dosyaOku" || ad == "dosyaYaz" || ad == "yenidenAdlandir" || ad == "dosyaSil" ||
          ad == "klasorOlustur" || ad == "dosyaDegistir" || ad == "dosyaTuru" || ad == "surecBaslat")
        s.push_back(ad);
    }
    return s;
  }

  // A page call as the glue script posts it.
  void cagri(int id, const std::string& ad, json parametreler) {
    komutlar.push_back(
        {{"komut", "webMesaji"}, {"metin", json{{"id", id}, {"method", ad}, {"params", parametreler}}.dump()}});
  }
  std::string cevap(int id) {
    for (auto& o : olaylari("betikCalistir")) {
      std::string b = o["betik"];
      if (b.rfind("window._rpc[" + std::to_string(id) + "].", 0) == 0) return b;
    }
    return "";
  }
  HWND hwnd() { return olaylari("pencereOlustur").at(0)["hwnd"].get<HWND>(); }
  size_t sira(const std::string& olay, const std::string& icerik = "") {
    std::lock_guard<std::mutex> k(kilit);
    for (size_t i = 0; i < olaylar.size(); ++i)
      if (olaylar[i].value("olay", "") == olay &&
          (icerik.empty() || olaylar[i].dump().find(icerik) != std::string::npos))
        return i;
    return SIZE_MAX;
  }
};

TEST_F(Yerel, AdKurali) {
  for (std::string ad : std::vector<std::string>{"urunler", "fiyat-ayar", "etiket-ayar", std::string(40, 'a'), "0-9"}) {
    auto [yol, hata] = veriYolu(ad);
    EXPECT_EQ(hata, "") << ad;
    EXPECT_EQ(yol, (veri() / (ad + ".json")).string());
    EXPECT_TRUE(veriYaz(ad, "{\"a\":1}")) << ad;
    EXPECT_EQ(veriOku(ad), "{\"a\":1}") << ad;
  }
  for (std::string ad :
       std::vector<std::string>{"Urunler", "urun_ler", "urun.ler", "urun ler", "", std::string(41, 'a'), "ürün",
                                "../urunler", "urunler\n", std::string("urun\0ler", 8), "urunler.json"}) {
    olaylar.clear();
    auto [yol, hata] = veriYolu(ad);
    EXPECT_EQ(hata, "geçersiz ad") << ad;
    EXPECT_EQ(yol, "");
    EXPECT_FALSE(veriYaz(ad, "[]")) << ad;
    EXPECT_EQ(veriOku(ad), "") << ad;
    EXPECT_TRUE(dosyaOlaylari().empty()) << ad;  // nothing read, written or even looked at
  }
}

TEST_F(Yerel, BoyutSiniri) {
  std::string tam(enBuyukBelge, 'x');
  ASSERT_EQ(tam.size(), 41943040u);
  EXPECT_TRUE(veriYaz("buyuk", tam));
  EXPECT_EQ(fs::file_size(veri() / "buyuk.json"), 41943040u);
  tam.push_back('y');
  olaylar.clear();
  EXPECT_FALSE(veriYaz("buyuk", tam));
  EXPECT_TRUE(dosyaOlaylari().empty());
  EXPECT_EQ(fs::file_size(veri() / "buyuk.json"), 41943040u);
  EXPECT_FALSE(fs::exists(veri() / "buyuk.json.bak"));
  EXPECT_THAT(dosyalar(), ElementsAre("buyuk.json"));
}

TEST_F(Yerel, YedekYapilamasaDaYeniMetinYerlesir) {
  EXPECT_TRUE(veriYaz("urunler", "[1]"));
  // A backup that cannot be made (here a folder in its way) must not cost the new text.
  fs::create_directories(veri() / "urunler.json.bak" / "dolu");
  EXPECT_TRUE(veriYaz("urunler", "[2]"));
  EXPECT_EQ(dosyaOku(veri() / "urunler.json"), "[2]");
  EXPECT_EQ(veriOku("urunler"), "[2]");
}

TEST_F(Yerel, YedekKusaklariVeOkuma) {
  EXPECT_EQ(veriOku("urunler"), "");  // never written
  EXPECT_FALSE(fs::exists(veri()));   // and reading made nothing
  EXPECT_TRUE(veriYaz("urunler", "[1]"));
  EXPECT_EQ(dosyaOku(veri() / "urunler.json"), "[1]");
  EXPECT_FALSE(fs::exists(veri() / "urunler.json.bak"));
  EXPECT_TRUE(veriYaz("urunler", "[2]"));
  EXPECT_EQ(dosyaOku(veri() / "urunler.json.bak"), "[1]");
  EXPECT_EQ(dosyaOku(veri() / "urunler.json"), "[2]");
  EXPECT_TRUE(veriYaz("urunler", "[3, \"ş\"]"));
  EXPECT_EQ(dosyaOku(veri() / "urunler.json.bak"), "[2]");
  EXPECT_EQ(veriOku("urunler"), "[3, \"ş\"]");
  // The new text reaches the disk, under a name of its own beside the document,
  // before it takes the document's name.
  auto yazma = olaylari("dosyaYaz");
  ASSERT_FALSE(yazma.empty());
  const std::string gecici = yazma.back()["yol"];
  EXPECT_THAT(gecici, ::testing::StartsWith((veri() / "urunler.json.").string()));
  EXPECT_THAT(gecici, ::testing::EndsWith(".tmp"));
  EXPECT_EQ(yazma.back()["kalici"], true);
  EXPECT_EQ(olaylari("dosyaDegistir").back()["yeni"], gecici);
  EXPECT_FALSE(fs::exists(gecici));
  // Each write its own.
  EXPECT_NE(yazma.at(yazma.size() - 2)["yol"], gecici);
  // Only files named for the document are ever touched.
  for (const auto& e : fs::directory_iterator(veri()))
    EXPECT_EQ(e.path().filename().string().rfind("urunler.json", 0), 0u) << e.path();
}

TEST_F(Yerel, BasarisizAdimlarBelgeyiKorur) {
  ASSERT_TRUE(veriYaz("urunler", "[1]"));
  ASSERT_TRUE(veriYaz("urunler", "[2]"));
  // The temporary write fails (disk full): nothing else is touched.
  yanitla = [](const json& o, betikli::Tur) -> json {
    return o["olay"] == "dosyaYaz" ? json{{"hata", "disk dolu"}} : json::object();
  };
  EXPECT_FALSE(veriYaz("urunler", "[3]"));
  EXPECT_EQ(dosyaOku(veri() / "urunler.json"), "[2]");
  EXPECT_EQ(dosyaOku(veri() / "urunler.json.bak"), "[1]");
  // The final step fails, whichever way the platform puts the file in place.
  yanitla = [](const json& o, betikli::Tur) -> json {
    std::string ad = o["olay"];
    bool sonAdim =
        ad == "dosyaDegistir" || (ad == "yenidenAdlandir" && o["yeni"].get<std::string>().ends_with("urunler.json"));
    return sonAdim ? json{{"hata", "erişim engellendi"}} : json::object();
  };
  EXPECT_FALSE(veriYaz("urunler", "[4]"));
  yanitla = nullptr;
  EXPECT_EQ(dosyaOku(veri() / "urunler.json"), "[2]");
  EXPECT_EQ(veriOku("urunler"), "[2]");
  // Each failed write took its temporary file away again.
  EXPECT_THAT(dosyalar(), ElementsAre("urunler.json", "urunler.json.bak"));
  EXPECT_TRUE(veriYaz("urunler", "[5]"));
  EXPECT_EQ(veriOku("urunler"), "[5]");
  EXPECT_EQ(dosyaOku(veri() / "urunler.json.bak"), "[2]");
}

TEST_F(Yerel, YedektenOkuma) {
  ASSERT_TRUE(veriYaz("fiyat-ayar", "{\"v\":1}"));
  ASSERT_TRUE(veriYaz("fiyat-ayar", "{\"v\":2}"));
  // As a replacement that stopped half-way on another system leaves it.
  fs::remove(veri() / "fiyat-ayar.json");
  fs::copy_file(veri() / "fiyat-ayar.json.bak", veri() / "fiyat-ayar.json.tmp");
  EXPECT_EQ(veriOku("fiyat-ayar"), "{\"v\":1}");
  // With the document present its backup is never read.
  std::ofstream(veri() / "fiyat-ayar.json") << "{\"v\":3}";
  EXPECT_EQ(veriOku("fiyat-ayar"), "{\"v\":3}");
  // An empty document is a document.
  std::ofstream(veri() / "fiyat-ayar.json", std::ios::trunc).flush();
  EXPECT_EQ(veriOku("fiyat-ayar"), "");
}

TEST_F(Yerel, DisaKaydet) {
  struct D {
    std::string ad, dosya;
    bool bom;
  };
  for (const auto& d :
       {D{"  rapor.csv \t", "rapor.csv", true}, D{"RAPOR.CSV", "RAPOR.CSV", true}, D{"liste.txt", "liste.txt", false},
        D{"..\\x.csv", "x.csv", true}, D{"a/b/c.Csv", "c.Csv", true}, D{"C:\\Users\\ayse\\y.txt", "y.txt", false},
        D{"D:z.csv", "z.csv", true}, D{"Ürünler Listesi.csv", "Ürünler Listesi.csv", true}, D{"csv", "csv", false},
        D{".csv", ".csv", true}}) {
    olaylar.clear();
    std::string yol = disaKaydet(d.ad, "Barkod;Ürün adı\r\n1;Süt");
    EXPECT_EQ(yol, (disari() / d.dosya).string()) << d.ad;
    EXPECT_EQ(dosyaOku(disari() / d.dosya), (d.bom ? "\xEF\xBB\xBF" : "") + std::string("Barkod;Ürün adı\r\n1;Süt"))
        << d.ad;
    auto s = olaylari("surecBaslat");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]["program"], "explorer");
    EXPECT_EQ(s[0]["argumanlar"], json({"/select,", yol}));
    EXPECT_EQ(s[0]["bekle"], false);
  }
  for (std::string ad : {"?", "a?.csv", ".", "..", "   ", "", "x.csv/", "ab:c.csv", "a*b.csv", "\"r\".csv", "<r>.csv",
                         "r|s.csv", "C:", "..\\"}) {
    olaylar.clear();
    EXPECT_EQ(disaKaydet(ad, "x"), "") << ad;
    EXPECT_TRUE(dosyaOlaylari().empty()) << ad;
  }
  // The same name again replaces the file.
  disaKaydet("liste.txt", "ikinci");
  EXPECT_EQ(dosyaOku(disari() / "liste.txt"), "ikinci");
  // A failed write answers empty and opens nothing; Explorer failing to start does not matter.
  yanitla = [](const json& o, betikli::Tur) -> json {
    return o["olay"] == "dosyaYaz" ? json{{"hata", "salt okunur"}} : json::object();
  };
  olaylar.clear();
  EXPECT_EQ(disaKaydet("liste.txt", "ucuncu"), "");
  EXPECT_TRUE(olaylari("surecBaslat").empty());
  yanitla = [](const json& o, betikli::Tur) -> json {
    return o["olay"] == "surecBaslat" ? json{{"hata", "bulunamadı"}} : json::object();
  };
  EXPECT_EQ(disaKaydet("liste.txt", "dorduncu"), (disari() / "liste.txt").string());
}

// Names Windows would read as a device, shorten, or show other than they are, and names
// cut short by a NUL, are refused before anything is written.
TEST_F(Yerel, DisaKayitAdlarindanReddedilenler) {
  ASSERT_EQ(disaKaydet("rapor.txt", "eski"), (disari() / "rapor.txt").string());
  using namespace std::string_literals;
  for (std::string ad : {"rapor.txt\0.csv"s,
                         "\0"s,
                         "a\0"s,
                         "CON"s,
                         "con.txt"s,
                         "Con.tar.gz"s,
                         "PRN"s,
                         "aux.csv"s,
                         "NUL"s,
                         "nul.txt"s,
                         "COM1"s,
                         "com9.csv"s,
                         "COM0"s,
                         "LPT1"s,
                         "lpt9.txt"s,
                         "CON .txt"s,
                         "com\xC2\xB9.txt"s,
                         "LPT\xC2\xB3"s,
                         "rapor."s,
                         "rapor.csv."s,
                         "rapor..."s,
                         "satir\nsonu.txt"s,
                         "sekme\tici.csv"s,
                         "zil\x07.txt"s,
                         "sil\x7F.txt"s,
                         "c1\xC2\x85.txt"s,
                         "c1\xC2\x9F.txt"s,
                         "fatura\xE2\x80\xAEtxt.bat"s,
                         "a\xE2\x80\xAA.txt"s,
                         "a\xE2\x80\xAB.txt"s,
                         "a\xE2\x80\xAC.txt"s,
                         "a\xE2\x80\xAD.txt"s,
                         "a\xE2\x81\xA6.txt"s,
                         "a\xE2\x81\xA7.txt"s,
                         "a\xE2\x81\xA8.txt"s,
                         "a\xE2\x81\xA9.txt"s,
                         "klasor/CON"s,
                         "C:\\yol\\aux.txt"s}) {
    olaylar.clear();
    EXPECT_EQ(disaKaydet(ad, "X"), "") << ::testing::PrintToString(ad);
    EXPECT_TRUE(dosyaOlaylari().empty()) << ::testing::PrintToString(ad);
  }
  EXPECT_EQ(dosyaOku(disari() / "rapor.txt"), "eski");
  // Close to those, but plain files on Windows too.
  for (std::string ad : {"CONSOLE.txt", "console", "com10.csv", "LPT", "lpt.txt", "xcon.txt", "rapor.con", "a.nul",
                         ".rapor", "rapor.x", "Ürün ‘liste’.csv",
                         "a\xE2\x80\x90"
                         "b.txt",
                         "a\xE2\x80\xAF.txt"}) {
    olaylar.clear();
    EXPECT_EQ(disaKaydet(ad, "X"), (disari() / metin::kirp(ad)).string()) << ad;
  }
}

TEST_F(Yerel, BelgeAdiPencereDosyalarinaUlasamaz) {
  for (std::string ad : {"pencere-zedefter", "pencere-", "pencere-baslatici"}) {
    olaylar.clear();
    EXPECT_EQ(veriYolu(ad).second, "geçersiz ad") << ad;
    EXPECT_FALSE(veriYaz(ad, "[1,0,0,10,10]")) << ad;
    EXPECT_EQ(veriOku(ad), "") << ad;
    EXPECT_TRUE(dosyaOlaylari().empty()) << ad;
  }
  for (std::string ad : {"pencere", "pencereler", "eski-pencere-x", "pencere1"})
    EXPECT_EQ(veriYolu(ad).second, "") << ad;
}

TEST(YerelSayfa, IsaretDegisimi) {
  EXPECT_EQ(yerel::ortakYerlestir("<p>a</p><!--ORTAK--><script>s()</script>", "var x=1;"),
            "<p>a</p><script>var x=1;</script><script>s()</script>");
  EXPECT_EQ(yerel::ortakYerlestir("<!--ORTAK--><!--ORTAK-->", "Z"), "<script>Z</script><!--ORTAK-->");
  EXPECT_EQ(yerel::ortakYerlestir("<p>yok</p><!--ORTAK -->", "Z"), "<p>yok</p><!--ORTAK -->");
  EXPECT_EQ(yerel::ortakYerlestir("", "Z"), "");
  // The helper's own text is not searched for markers.
  EXPECT_EQ(yerel::ortakYerlestir("a<!--ORTAK-->b", "<!--ORTAK-->"), "a<script><!--ORTAK--></script>b");
}

TEST(YerelSayfa, ProgramSayfalari) {
  std::string ortak(gomulu::dosya("ortak.js").value());
  for (const uygulama* k : {&zeraf(), &zegor()}) {
    // Each program carries its own joined page; nothing stands in for a missing one.
    auto kendi = gomulu::dosya(k->Anahtar == "zegor" ? "zegor.html" : "zeraf.html");
    ASSERT_TRUE(kendi.has_value()) << k->Anahtar;
    EXPECT_NE(kendi->find("<!--ORTAK-->"), std::string::npos) << k->Anahtar;
    EXPECT_EQ(kendi->find("<!--KATIL"), std::string::npos) << k->Anahtar;
    std::string s = yerel::sayfa(*k);
    EXPECT_NE(s.find("<script>" + ortak + "</script>"), std::string::npos) << k->Anahtar;
    EXPECT_EQ(s.find("<!--ORTAK-->"), std::string::npos) << k->Anahtar;
    EXPECT_EQ(s, yerel::ortakYerlestir(*kendi, ortak));
  }
  EXPECT_NE(yerel::sayfa(zegor()), yerel::sayfa(zeraf()));
}

TEST_F(Yerel, PencereVeBaglamaSirasi) {
  cagri(1, "znSurum", json::array());
  cagri(2, "znVeriYaz", {"urunler", "[{\"ad\":\"Süt\"}]"});
  cagri(3, "znVeri", {"urunler"});
  cagri(4, "znVeri", {"Urunler"});
  cagri(5, "znVeriYaz", {"a.b", "[]"});
  cagri(6, "znDisaKaydet", {"r.csv", "x"});
  cagri(7, "znDisaKaydet", {"?", "x"});
  cagri(8, "znKapanabilir", json::array());  // no close asked for: means nothing
  sonra([&] { EXPECT_TRUE(betik->IsWindow(hwnd())); });
  yerel::pencereAc(zeraf(), "ZERAF", "<html><body><!--ORTAK--><script>basla()</script><!--ORTAK--></body></html>");

  auto p = olaylari("pencereOlustur").at(0);
  EXPECT_EQ(p["genislik"], 1366);
  EXPECT_EQ(p["yukseklik"], 860);
  EXPECT_EQ(p["baslik"], "ZERAF");
  EXPECT_EQ(olaylari("pencereGoster").at(0)["komut"], platform::SW_MAXIMIZE);
  EXPECT_TRUE(olaylari("gezin").empty());

  std::vector<std::string> sira;
  for (auto& o : olaylar) {
    if (o["olay"] == "belgeBetigi") {
      std::string b = o["betik"];
      if (b.rfind("(function(){var name=", 0) == 0) sira.push_back(b.substr(22, b.find('"', 22) - 22));
    } else if (o["olay"] == "htmlGoster") {
      sira.push_back("html");
    }
  }
  EXPECT_THAT(
      sira, ElementsAre("znDisAc", "znBaslik", "znTamEkran", "zedefterTamEkran", "zedefterTamEkranMi", "znKucult",
                        "zedefterKucult", "zedefterTema", "zedefterSurum", "znVeri", "znVeriYaz", "znDisaKaydet",
                        "znSurum", "znKapat", "znKapanabilir", "znVeriSurumlu", "znVeriYazSurumlu", "znGovde", "html"));
  std::string ortak(gomulu::dosya("ortak.js").value());
  EXPECT_EQ(olaylari("htmlGoster").at(0)["html"],
            "<html><body><script>" + ortak + "</script><script>basla()</script><!--ORTAK--></body></html>");

  EXPECT_EQ(cevap(1), "window._rpc[1].resolve(\"1.1.0\"); window._rpc[1] = undefined");
  EXPECT_EQ(cevap(2), "window._rpc[2].resolve(true); window._rpc[2] = undefined");
  EXPECT_EQ(cevap(3), "window._rpc[3].resolve(\"[{\\\"ad\\\":\\\"Süt\\\"}]\"); window._rpc[3] = undefined");
  EXPECT_EQ(cevap(4), "window._rpc[4].resolve(\"\"); window._rpc[4] = undefined");
  EXPECT_EQ(cevap(5), "window._rpc[5].resolve(false); window._rpc[5] = undefined");
  EXPECT_EQ(cevap(6),
            "window._rpc[6].resolve(" + json((disari() / "r.csv").string()).dump() + "); window._rpc[6] = undefined");
  EXPECT_EQ(cevap(7), "window._rpc[7].resolve(\"\"); window._rpc[7] = undefined");
  EXPECT_EQ(dosyaOku(veri() / "urunler.json"), "[{\"ad\":\"Süt\"}]");
}

TEST_F(Yerel, KioskTamEkranaGecer) {
  sonra([&] {
    betik->zamanIlerlet(std::chrono::milliseconds(899));
    EXPECT_FALSE(tamEkranda());
  });
  sonra([&] { betik->zamanIlerlet(std::chrono::milliseconds(1)); });
  sonra([&] {
    EXPECT_TRUE(tamEkranda());
    EXPECT_FALSE(tamEkranDegistir(hwnd()));  // back, for the process-wide flag
  });
  yerel::pencereAc(zegor(), "ZEGÖR Kiosk", "<!--ORTAK-->");
  EXPECT_FALSE(tamEkranda());
  // The toggle went over the whole monitor: once in, once out.
  auto stil = olaylari("pencereStili");
  ASSERT_GE(stil.size(), 2u);
  EXPECT_EQ(stil[stil.size() - 2]["stil"].get<int64_t>() & platform::WS_CAPTION, 0);
  // The display and the machine are kept awake from before the page is shown until the
  // window has closed, then let go.
  std::vector<int64_t> durumlar;
  for (auto& o : olaylari("yurutmeDurumu")) durumlar.push_back(o["bayrak"]);
  EXPECT_THAT(durumlar, ElementsAre(0x80000003, 0x80000000));
  EXPECT_LT(sira("yurutmeDurumu"), sira("htmlGoster"));
  size_t sonKapat = 0;
  for (size_t i = 0; i < olaylar.size(); ++i)
    if (olaylar[i]["olay"] == "mesajGonder") sonKapat = i;
  EXPECT_GT(sira("yurutmeDurumu", "2147483648"), sonKapat);  // after the window's very end
}

TEST_F(Yerel, KioskTamEkrandaysaDokunmaz) {
  sonra([&] { EXPECT_TRUE(tamEkranDegistir(hwnd())); });
  sonra([&] { betik->zamanIlerlet(std::chrono::milliseconds(1000)); });
  sonra([&] {
    EXPECT_TRUE(tamEkranda());  // not toggled back out
    tamEkranDegistir(hwnd());
  });
  yerel::pencereAc(zegor(), "ZEGÖR Kiosk", "");
  EXPECT_FALSE(tamEkranda());
}

TEST_F(Yerel, EtiketProgramiTamEkranaGecmez) {
  sonra([&] { betik->zamanIlerlet(std::chrono::milliseconds(5000)); });
  sonra([&] { EXPECT_FALSE(tamEkranda()); });
  yerel::pencereAc(zeraf(), "ZERAF", "");
  EXPECT_FALSE(tamEkranda());
  EXPECT_EQ(sira("monitorBilgisi"), SIZE_MAX);
  EXPECT_EQ(sira("yurutmeDurumu"), SIZE_MAX);  // a label program lets the machine sleep
}

// The user closes the window while a delayed write is pending in the page.
TEST_F(Yerel, KapanirkenBekleyenYazilir) {
  komutlar.push_back({{"komut", "kapat"}});
  sonra([&] {
    EXPECT_EQ(olaylari("betikCalistir").back()["betik"], yerel::bosaltmaBetigi());
    EXPECT_TRUE(betik->IsWindow(hwnd()));  // not yet gone
  });
  komutlar.push_back({{"komut", "kapat"}});  // a second click changes nothing
  sonra([&] { EXPECT_EQ(olaylari("betikCalistir").size(), 1u); });
  cagri(1, "znVeriYaz", {"urunler", "[\"son\"]"});
  cagri(2, "znKapanabilir", json::array());
  sonra([&] { ADD_FAILURE() << "the loop went on after the page said it may close"; });
  yerel::pencereAc(zeraf(), "ZERAF", "<!--ORTAK-->");
  EXPECT_EQ(dosyaOku(veri() / "urunler.json"), "[\"son\"]");
  size_t yokEt = sira("pencereYokEt");
  ASSERT_NE(yokEt, SIZE_MAX);
  EXPECT_GT(yokEt, sira("betikCalistir", "_rpc[1].resolve(true)"));
  EXPECT_EQ(sira("zaman"), SIZE_MAX);  // no waiting was needed
}

// Another program holds the lock of the document the page writes: the write waits
// without holding the window, which answers the page meanwhile; closed, the window
// leaves the screen at once and goes only once the write is stored.
TEST_F(Yerel, KilitBeklenirkenPencereCevaplarVeKapanir) {
  std::atomic<bool> dolu = true;
  yanitla = [&](const json& o, betikli::Tur) -> json {
    if (o["olay"] == "dosyaKilitle" && o.value("yol", std::string()).ends_with("urunler.kilit"))
      return json{{"dolu", dolu.load()}};
    return json::object();
  };
  cagri(1, "znVeriYaz", {"urunler", "[\"yeni\"]"});
  cagri(2, "znSurum", json::array());
  sonra([&] {
    EXPECT_EQ(cevap(1), "");
    EXPECT_EQ(cevap(2), "window._rpc[2].resolve(\"1.1.0\"); window._rpc[2] = undefined");
  });
  komutlar.push_back({{"komut", "kapat"}});
  sonra([&] {
    EXPECT_EQ(olaylari("pencereGoster").back()["komut"], platform::SW_HIDE);  // out of sight at once
    betik->zamanIlerlet(std::chrono::milliseconds(yerel::kapanisBeklemeMs));
  });
  sonra([&] {
    EXPECT_TRUE(betik->IsWindow(hwnd()));  // the page did not answer, but the write still waits
    EXPECT_EQ(cevap(1), "");
    // The other program lets go: the writer's thread, on the wall clock, stores the text.
    dolu = false;
    auto son = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (dosyaOku(veri() / "urunler.json") != "[\"yeni\"]" && std::chrono::steady_clock::now() < son)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Stored, then answered: the answer is posted a moment later, and with nothing more
    // from outside the loop would end before it came.
    while (!betik->mesajBekliyor() && std::chrono::steady_clock::now() < son)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  yerel::pencereAc(zeraf(), "ZERAF", "");
  EXPECT_EQ(dosyaOku(veri() / "urunler.json"), "[\"yeni\"]");
  EXPECT_EQ(cevap(1), "window._rpc[1].resolve(true); window._rpc[1] = undefined");
  EXPECT_GT(sira("pencereYokEt"), sira("betikCalistir", "_rpc[1].resolve(true)"));
}

TEST_F(Yerel, KapanisBeklemesiSinirli) {
  komutlar.push_back({{"komut", "kapat"}});
  sonra([&] {
    betik->zamanIlerlet(std::chrono::milliseconds(yerel::kapanisBeklemeMs - 1));
    EXPECT_TRUE(betik->IsWindow(hwnd()));
  });
  sonra([&] { betik->zamanIlerlet(std::chrono::milliseconds(1)); });
  sonra([&] { ADD_FAILURE() << "the window outlived its wait"; });
  yerel::pencereAc(zeraf(), "ZERAF", "");
  EXPECT_NE(sira("pencereYokEt"), SIZE_MAX);
}

TEST_F(Yerel, ZnKapatOnceBosaltir) {
  cagri(1, "znKapat", json::array());
  sonra([&] {
    EXPECT_EQ(cevap(1), "window._rpc[1].resolve(null); window._rpc[1] = undefined");
    EXPECT_EQ(sira("betikCalistir", "bekleyenleriYaz"), sira("betikCalistir"));  // flush asked first
    EXPECT_EQ(sira("cikisMesaji"), SIZE_MAX);
  });
  cagri(2, "znVeriYaz", {"etiket-ayar", "{}"});
  cagri(3, "znKapanabilir", json::array());
  sonra([&] { ADD_FAILURE() << "the loop went on after znKapat"; });
  yerel::pencereAc(zeraf(), "ZERAF", "");
  EXPECT_NE(sira("cikisMesaji"), SIZE_MAX);
  EXPECT_EQ(sira("pencereYokEt"), SIZE_MAX);  // the loop ended; the window goes with the process
  EXPECT_EQ(dosyaOku(veri() / "etiket-ayar.json"), "{}");
}

// A writer killed at any moment leaves the document whole: the old text or the new.
TEST(YerelCokme, OldurulenYazarBelgeyiBozmaz) {
  fs::path kok = fs::path("/tmp") / ("zenira-cokme-" + std::to_string(::getpid()));
  fs::remove_all(kok);
  ::setenv("LOCALAPPDATA", kok.c_str(), 1);
  const fs::path belge = kok / "ZENIRA" / "Veri" / "urunler.json";

  auto metin = [](char c, size_t n) {
    std::string s = "[";
    for (size_t i = 0; i < n; ++i) s += std::string(i ? "," : "") + "\"" + std::string(40, c) + "\"";
    return s + "]";
  };
  const std::string A = metin('a', 6000), B = metin('b', 4200);  // about 260 and 180 kB
  ASSERT_TRUE(json::accept(A) && json::accept(B));

  unsigned tohum = std::random_device{}();
  std::mt19937 rastgele(tohum);
  SCOPED_TRACE("seed " + std::to_string(tohum));
  // A writer that runs `kez` writes, alternating the two texts, unless it is killed
  // first. It signals on `hazir` just before its first write: the kill's moment counts
  // from there, not from the fork, whose cost grows with a sanitizer's shadow memory
  // and the machine's load.
  auto yazar = [&](unsigned ilk, unsigned kez, int hazir) {
    pid_t cocuk = ::fork();
    if (cocuk == 0) {
      platform::kur(std::make_unique<betikli::Betikli>([](const json&, betikli::Tur) { return json::object(); }));
      if (hazir >= 0 && ::write(hazir, "", 1) != 1) ::_exit(1);
      for (unsigned i = ilk; i < ilk + kez; ++i) veriYaz("urunler", i % 2 ? A : B);
      ::_exit(0);
    }
    return cocuk;
  };
  // The document exists before the first kill, however slow the machine: every kill
  // then falls on a replacement of a whole document.
  pid_t ilk = yazar(0, 1, -1);
  ASSERT_GE(ilk, 0);
  ::waitpid(ilk, nullptr, 0);
  ASSERT_TRUE(fs::exists(belge));
  for (int tur = 0; tur < 100; ++tur) {
    int hazir[2];
    ASSERT_EQ(::pipe(hazir), 0);
    pid_t cocuk = yazar(tur, 100000, hazir[1]);
    ASSERT_GE(cocuk, 0);
    ::close(hazir[1]);
    char c;
    ASSERT_EQ(::read(hazir[0], &c, 1), 1);
    ::close(hazir[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rastgele)));
    ::kill(cocuk, SIGKILL);
    int durum = 0;
    ::waitpid(cocuk, &durum, 0);
    ASSERT_TRUE(WIFSIGNALED(durum));
    ASSERT_TRUE(fs::exists(belge)) << "the document went missing after kill " << tur;
    std::string t = dosyaOku(belge);
    ASSERT_TRUE(t == A || t == B) << "torn document after kill " << tur << ": " << t.size() << " bytes";
    ASSERT_TRUE(json::accept(t));
    if (fs::exists(belge.string() + ".bak")) {
      std::string y = dosyaOku(belge.string() + ".bak");
      ASSERT_TRUE(y == A || y == B) << "torn backup after kill " << tur;
    }
  }
  fs::remove_all(kok);
}

// Two programs storing one document at the same moment: each write's answer is the
// truth about it. A write that answers true is the text stored unless a later write
// also answered true; the document is never torn, and no temporary file stays behind.
TEST(YerelCokme, IkiYazarAyniBelgeyeAyniAnda) {
  fs::path kok = fs::path("/tmp") / ("zenira-ikiyazar-" + std::to_string(::getpid()));
  fs::remove_all(kok);
  ::setenv("LOCALAPPDATA", kok.c_str(), 1);
  const fs::path veri = kok / "ZENIRA" / "Veri", belge = veri / "urunler.json";
  // Large and small, so that one write often starts and ends inside the other.
  auto metin = [](int yazar, int tur) {
    std::string s = "[\"" + std::to_string(yazar) + "-" + std::to_string(tur) + "\"";
    if ((yazar + tur) % 2) s += ",\"" + std::string(4 << 20, 'x') + "\"";
    return s + "]";
  };
  const int turlar = 16;
  struct Yazar {
    pid_t pid;
    int git, sonuc;  // the parent's go, the child's answers
  };
  auto baslat = [&](int no) {
    int git[2], sonuc[2];
    if (::pipe(git) != 0 || ::pipe(sonuc) != 0) return Yazar{-1, -1, -1};
    pid_t cocuk = ::fork();
    if (cocuk == 0) {
      ::close(git[1]);
      ::close(sonuc[0]);
      platform::kur(std::make_unique<betikli::Betikli>([](const json&, betikli::Tur) { return json::object(); }));
      char c;
      for (int t = 0; t < turlar; ++t) {
        const std::string m = metin(no, t);  // made before the start, so both start at once
        if (::read(git[0], &c, 1) != 1) break;
        // The small text starts at a different moment of the large one's write each round.
        if ((no + t) % 2 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(t % 8 * 3));
        char r = veriYaz("urunler", m) ? '1' : '0';
        if (::write(sonuc[1], &r, 1) != 1) break;
      }
      ::_exit(0);
    }
    ::close(git[0]);
    ::close(sonuc[1]);
    return Yazar{cocuk, git[1], sonuc[0]};
  };
  Yazar y[2] = {baslat(0), baslat(1)};
  ASSERT_GE(y[0].pid, 0);
  ASSERT_GE(y[1].pid, 0);
  for (int t = 0; t < turlar; ++t) {
    for (auto& w : y) ASSERT_EQ(::write(w.git, "g", 1), 1);
    char r[2];
    for (int i = 0; i < 2; ++i) ASSERT_EQ(::read(y[i].sonuc, &r[i], 1), 1);
    std::string saklanan = dosyaOku(belge);
    bool dogru = (r[0] == '1' && saklanan == metin(0, t)) || (r[1] == '1' && saklanan == metin(1, t));
    EXPECT_TRUE(dogru) << "round " << t << ": answers " << r[0] << r[1] << ", stored " << saklanan.substr(0, 8) << " ("
                       << saklanan.size() << " bytes)";
    // Separate files: on POSIX neither write can spoil the other's.
    EXPECT_EQ(r[0], '1') << "round " << t;
    EXPECT_EQ(r[1], '1') << "round " << t;
  }
  for (auto& w : y) {
    ::close(w.git);
    ::close(w.sonuc);
    ::waitpid(w.pid, nullptr, 0);
  }
  std::vector<std::string> adlar;
  for (const auto& e : fs::directory_iterator(veri)) adlar.push_back(e.path().filename().string());
  std::sort(adlar.begin(), adlar.end());
  EXPECT_THAT(adlar, ElementsAre("urunler.json", "urunler.json.bak"));
  fs::remove_all(kok);
}

}  // namespace
