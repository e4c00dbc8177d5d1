/*
 * Runs window placement, full-screen switching and icon code against the scripted machine `betik`,
 * so no real desktop is needed. Placement text goes from the JSON file through the parser and
 * loader to the window, and the watcher carries it back from window to file. Tests read results
 * from the window itself, from files under `kok`, or from the events in `olaylar`, which are
 * cleared before a step whose events are examined alone. Setting `yanitla` lets a test answer an
 * event with a failure, and machine time moves only when a test advances it.
 */
#include "host/yerlesim.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "host/webview.h"
#include "sahne.h"

namespace {

namespace fs = std::filesystem;

class Yerlesim : public ProfilliSahne {
 protected:
  Yerlesim() : ProfilliSahne("yerlesim") {}
  void SetUp() override {
    // Both variables then point into `kok`, so the placement file, installed icons and temporary
    // icon copy all land under the test's own folder.
    ProfilliSahne::SetUp();
    ::setenv("LOCALAPPDATA", kok.c_str(), 1);
    ::setenv("TEMP", kok.c_str(), 1);
    // An ofstream doesn't create missing folders; without this, `yaz` would write nothing and
    // report no error.
    fs::create_directories(kok / "ZENIRA" / "Veri");
  }

  fs::path dosya() { return kok / "ZENIRA" / "Veri" / "pencere-zedefter.json"; }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // tested code reads it.
  void yaz(const std::string& metin) { std::ofstream(dosya()) << metin; }
  // Gives an empty string when the file can't be opened.
  std::string oku() {
    std::ifstream f(dosya());
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  HWND pencere() {
    // Takes position and size, while placements hold edges: 10 + 1000 and 10 + 700 become the 1010
    // and 710 expected later.
    return betik->CreateWindow(u"webview", u"ZEDEFTER", platform::WS_OVERLAPPEDWINDOW, 10, 10, 1000, 700);
  }
};

TEST_F(Yerlesim, DosyaCozumu) {
  struct D {
    const char* metin;
    bool gecerli;
  };
  // Valid text is one array of exactly five integers within signed 32 bits, with surrounding
  // whitespace allowed. 10.0 is refused although it is whole, and 2147483648 is one past the
  // limit.
  for (auto d :
       {D{"[1,10,20,1210,920]", true}, D{" [3, -8, -8, 1928, 1048] \n", true},
        D{"[1,-2147483648,0,2147483647,400]", true}, D{"[1,10,20,1210]", false}, D{"[1,10,20,1210,920,5]", false},
        D{"[1,10.5,20,1210,920]", false}, D{"[1,10.0,20,1210,920]", false}, D{"[1,\"10\",20,1210,920]", false},
        D{"[1,2147483648,20,1210,920]", false}, D{"[1,-2147483649,20,1210,920]", false}, D{"{\"a\":1}", false},
        D{"", false}, D{"[1,2,3,4,5]x", false}, D{"[null,1,2,3,4]", false}, D{"[true,1,2,3,4]", false}})
    EXPECT_EQ(yerlesimCoz(d.metin).has_value(), d.gecerli) << d.metin;
}

TEST_F(Yerlesim, YuklemeKurallari) {
  // The first monitor also gets a work area 40 pixels shorter than its full rectangle; the second
  // gives only its full rectangle.
  betik->monitorleriAyarla(json::parse("[[0,0,1920,1080,0,0,1920,1040],[1920,0,3840,1080]]"));
  struct D {
    const char* metin;
    bool yerlesir;
    int durum;
  };
  // The last four numbers are edges, so 100 to 600 by 100 to 450 is the smallest accepted size,
  // 500 by 350; one pixel less either way is refused. State 3 is kept, while 7 falls back to 1. In
  // the last row the width is 4294967295, which would overflow 32-bit subtraction.
  for (auto d :
       {D{"[1,100,100,600,450]", true, 1}, D{"[1,100,100,599,450]", false, 0}, D{"[1,100,100,600,449]", false, 0},
        D{"[3,100,100,1300,900]", true, 3}, D{"[7,100,100,1300,900]", true, 1},
        D{"[1,1800,100,2500,900]", true, 1},  // partly on the second monitor
        D{"[1,4000,100,5000,900]", false, 0}, D{"[1,100,100,1300]", false, 0},
        D{"[1,-2147483648,0,2147483647,900]", true, 1}}) {
    yaz(d.metin);
    olaylar.clear();
    HWND h = pencere();
    EXPECT_EQ(yerlesimYukle("zedefter")(h), d.yerlesir) << d.metin;
    if (d.yerlesir) {
      // The requested state and the one read back from the window are checked separately.
      auto a = olaylari("yerlesimAyarla").at(0)["yerlesim"];
      EXPECT_EQ(a[0], d.durum) << d.metin;
      platform::yerlesim y;
      betik->GetWindowPlacement(h, y);
      EXPECT_EQ(y.ShowCmd, static_cast<uint32_t>(d.durum));
    } else {
      EXPECT_TRUE(olaylari("yerlesimAyarla").empty()) << d.metin;
    }
  }
  fs::remove(dosya());
  EXPECT_FALSE(yerlesimYukle("zedefter")(pencere()));
  // The same rectangle once its monitor is gone.
  yaz("[1,2000,100,3000,900]");
  // Left edge 2000 lies on the second monitor, which starts at 1920. With only the first left,
  // nothing overlaps and the same file is refused.
  EXPECT_TRUE(yerlesimYukle("zedefter")(pencere()));
  betik->monitorleriAyarla(json::parse("[[0,0,1920,1080]]"));
  EXPECT_FALSE(yerlesimYukle("zedefter")(pencere()));
}

TEST_F(Yerlesim, IzleyiciYalnizcaDegisinceYazar) {
  HWND h = pencere();
  betik->ShowWindow(h, platform::SW_SHOW);
  auto gorev = betik->gorevBaslat([h](std::stop_token dur) { yerlesimIzle("zedefter", h, dur); });
  // Counts renames, the step that puts new text in place, so a failed write isn't counted.
  auto yazimlar = [&] { return olaylari("yenidenAdlandir").size(); };
  // Stops one millisecond short of the watcher's three-second tick, proving it doesn't write at
  // start.
  betik->zamanIlerlet(std::chrono::milliseconds(2999));
  EXPECT_EQ(yazimlar(), 0u);
  betik->zamanIlerlet(std::chrono::milliseconds(1));
  EXPECT_EQ(oku(), "[1,10,10,1010,710]");
  betik->zamanIlerlet(std::chrono::seconds(9));  // three unchanged ticks
  EXPECT_EQ(yazimlar(), 1u);
  betik->komut({{"komut", "buyut"}});
  betik->zamanIlerlet(std::chrono::seconds(3));
  EXPECT_EQ(oku(), "[3,10,10,1010,710]");  // the normal rectangle kept
  // Minimised: the last good placement stays.
  betik->komut({{"komut", "kucult"}});
  betik->zamanIlerlet(std::chrono::seconds(6));
  EXPECT_EQ(oku(), "[3,10,10,1010,710]");
  // In full screen likewise.
  betik->komut({{"komut", "geriYukle"}});
  // No time passes between restoring and entering full screen, so no tick sees the restored
  // window.
  tamEkranDegistir(h);
  betik->zamanIlerlet(std::chrono::seconds(6));
  EXPECT_EQ(oku(), "[3,10,10,1010,710]");
  tamEkranDegistir(h);
  betik->komut({{"komut", "tasi"}, {"L", 50}, {"T", 60}, {"R", 1050}, {"B", 760}});
  // A failed write keeps the older file, and the same text is not tried again.
  yanitla = [](const json& o, betikli::Tur) -> json {
    // Fails only the file write; other events get an empty answer.
    return o["olay"] == "dosyaYaz" ? json{{"hata", "disk dolu"}} : json::object();
  };
  betik->zamanIlerlet(std::chrono::seconds(3));
  EXPECT_EQ(oku(), "[3,10,10,1010,710]");
  yanitla = nullptr;
  olaylar.clear();
  // Writing works again here, yet nothing is attempted: the watcher remembers text it has tried,
  // even when that failed.
  betik->zamanIlerlet(std::chrono::seconds(3));
  EXPECT_TRUE(olaylari("dosyaYaz").empty());
  // A window that is gone is skipped.
  betik->DestroyWindow(h);
  betik->zamanIlerlet(std::chrono::seconds(3));
  EXPECT_TRUE(olaylari("dosyaYaz").empty());
  gorev.request_stop();
}

TEST_F(Yerlesim, TamEkranIkiKezGeriYukler) {
  // Each round must leave full screen again, as the next one expects its first toggle to enter it.
  for (int baslangic : {platform::SW_SHOWNORMAL, platform::SW_SHOWMAXIMIZED}) {
    HWND h = pencere();
    betik->ShowWindow(h, baslangic == platform::SW_SHOWMAXIMIZED ? platform::SW_MAXIMIZE : platform::SW_SHOW);
    intptr_t stil = betik->GetWindowStyle(h);
    platform::yerlesim once;
    betik->GetWindowPlacement(h, once);
    olaylar.clear();
    // The return value is the new state: true on entering, false on leaving.
    EXPECT_TRUE(tamEkranDegistir(h));
    EXPECT_TRUE(tamEkranda());
    // A maximised window is restored before it goes over the monitor, else the system
    // would give it its maximised size again; a normal one is left as it is.
    std::vector<std::string> sira;
    for (auto& o : olaylar)
      if (o["olay"] == "pencereGoster" || o["olay"] == "pencereStili")
        sira.push_back(o["olay"].get<std::string>() + (o.contains("komut") ? " " + o["komut"].dump() : ""));
    std::vector<std::string> beklenen = {"pencereStili"};
    // Command 9 is SW_RESTORE, and it must come before the style change.
    if (baslangic == platform::SW_SHOWMAXIMIZED) beklenen.insert(beklenen.begin(), "pencereGoster 9");
    EXPECT_EQ(sira, beklenen);
    platform::yerlesim tam;
    betik->GetWindowPlacement(h, tam);
    EXPECT_EQ(tam.ShowCmd, static_cast<uint32_t>(platform::SW_SHOWNORMAL));
    EXPECT_EQ(betik->GetWindowStyle(h) & platform::WS_OVERLAPPEDWINDOW, 0);
    auto k = olaylari("pencereKonumu").back();
    EXPECT_EQ((std::vector<int>{k["x"], k["y"], k["genislik"], k["yukseklik"]}),
              (std::vector<int>{0, 0, 1920, 1080}));  // the whole monitor, taskbar included
    EXPECT_FALSE(tamEkranDegistir(h));
    EXPECT_FALSE(tamEkranda());
    platform::yerlesim sonra;
    betik->GetWindowPlacement(h, sonra);
    EXPECT_EQ(betik->GetWindowStyle(h), stil);
    EXPECT_EQ(sonra.ShowCmd, once.ShowCmd);
    EXPECT_EQ((std::array{sonra.L, sonra.T, sonra.R, sonra.B}), (std::array{once.L, once.T, once.R, once.B}));
  }
}

TEST_F(Yerlesim, MonitorOkunamazsaTamEkranYok) {
  HWND h = pencere();
  yanitla = [](const json& o, betikli::Tur) -> json {
    // With no monitor rectangle to cover, the toggle must give up before touching the style.
    return o["olay"] == "monitorBilgisi" ? json{{"basarisiz", true}} : json::object();
  };
  intptr_t stil = betik->GetWindowStyle(h);
  EXPECT_FALSE(tamEkranDegistir(h));
  EXPECT_FALSE(tamEkranda());
  EXPECT_EQ(betik->GetWindowStyle(h), stil);
}

// The scripted machine's monitor look-up measures in ranges that hold the 32-bit
// plane's extremes, so a far-off rectangle still finds its nearest monitor.
TEST_F(Yerlesim, EnYakinMonitorDuzleminUcunda) {
  betik->monitorleriAyarla(json::parse("[[0,0,1920,1080],[1920,-200,3840,1240]]"));
  const platform::RECT uzak{INT32_MIN, INT32_MIN, INT32_MIN + 600, INT32_MIN + 400};
  EXPECT_EQ(betik->MonitorFromRect(uzak, platform::MONITOR_DEFAULTTONULL), 0u);
  // Horizontally, the first monitor is 2147483048 pixels away and the second 2147484968, which no
  // longer fits in 32 bits; a wrapped distance could pick the wrong one.
  EXPECT_EQ(betik->MonitorFromRect(uzak, platform::MONITOR_DEFAULTTONEAREST), 1u);
  const platform::RECT karsi{INT32_MAX - 600, INT32_MAX - 400, INT32_MAX, INT32_MAX};
  EXPECT_EQ(betik->MonitorFromRect(karsi, platform::MONITOR_DEFAULTTONEAREST), 2u);
}

TEST_F(Yerlesim, Simgeler) {
  HWND h = pencere();
  // No installed icon: the compiled-in one is copied to the temporary folder.
  simgeAta(h, "zedefter");
  auto y = olaylari("simgeYukle");
  // One load for each size, 256 and 32, and each is then set on the window.
  ASSERT_EQ(y.size(), 2u);
  EXPECT_EQ(y[0]["yol"], (kok / "zenira-zedefter.ico").string());
  EXPECT_EQ(y[0]["boy"], 256);
  EXPECT_EQ(y[1]["boy"], 32);
  EXPECT_TRUE(fs::file_size(kok / "zenira-zedefter.ico") > 1000);
  EXPECT_EQ(olaylari("simgeAyarla").size(), 2u);
  // The installed icon comes first.
  fs::create_directories(kok / "Programs" / "ZENIRA" / "simge");
  std::ofstream(kok / "Programs" / "ZENIRA" / "simge" / "zedefter.ico") << "ico";
  olaylar.clear();
  simgeAta(h, "zedefter");
  EXPECT_EQ(olaylari("simgeYukle").at(0)["yol"], (kok / "Programs" / "ZENIRA" / "simge" / "zedefter.ico").string());
  // The launcher has no icon of its own: the class icon stays.
  olaylar.clear();
  simgeAta(h, "baslatici");
  EXPECT_TRUE(olaylari("simgeYukle").empty());
  EXPECT_TRUE(olaylari("simgeAyarla").empty());
}

}  // namespace
