/*
 * Drives the WebView window layer against a scripted platform and checks what it asks for, in
 * which order and with which values. Code under test makes platform calls, each is recorded in
 * olaylar as a JSON event, and olaylari picks them out by name; yanitla lets a test choose the
 * answers, and komutlar holds browser happenings to be played back while the window's loop runs.
 * Tests clear olaylar after their setup, so that later checks see just the step in question.
 * Beside the window tests stand direct ones for the title rule, the limit on outside openings, the
 * decision on new windows and the address filter.
 */
#include "host/pencere.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "giris/giris.h"
#include "host/adres.h"
#include "host/calisma_zamani.h"
#include "host/webview.h"
#include "host/yerlesim.h"
#include "sahne.h"

namespace {

using ::testing::ElementsAre;

// Fixture for tests that build real WebView objects. The recorder, the answers and the queued
// commands come from Sahne and are shared by every window a test makes, so events of two windows
// land in one list.
class Pencere : public Sahne {
 protected:
  // Gives an untitled window a title and hands ownership to the caller. Tests that drop the result
  // destroy the window in the same statement, yet its events stay in olaylar for checking. The
  // result is null when the browser cannot be set up.
  std::unique_ptr<WebView> yeni(WebViewOptions o = {}) {
    o.Title = o.Title.empty() ? "Deneme" : o.Title;
    return NewWithOptions(o);
  }
  // Reads one field from each event of a name, in recorded order. Strings come back bare and other
  // values as JSON text, so a show command of 3 is compared as "3".
  std::vector<std::string> adlar(const std::string& olay, const char* alan) {
    std::vector<std::string> s;
    for (auto& o : olaylari(olay)) s.push_back(o[alan].is_string() ? o[alan].get<std::string>() : o[alan].dump());
    return s;
  }
};

TEST_F(Pencere, DagitimSirasiVeToplu) {
  auto w = yeni();
  std::vector<std::string> sira;
  // Dispatch is called from another thread here, while the callbacks run later inside Run on the
  // main thread. That is why sira needs no lock.
  std::thread baska([&] {
    w->Dispatch([&] {
      sira.push_back("f1");
      w->Dispatch([&] { sira.push_back("f3"); });
    });
    // The suffix is worked out when f2 runs, not when it is queued: it appears if exactly one
    // entry, f1, is there already.
    w->Dispatch([&] { sira.push_back(std::string("f2") + (sira.size() == 1 ? " after f1" : "")); });
  });
  // Joining first fixes the queue as f1, f2, son. Without it, son could be queued before the other
  // two.
  baska.join();
  // Terminate is called in the middle of the work, yet f3, queued earlier by f1, is still expected
  // to run before Run returns.
  w->Dispatch([&] {
    sira.push_back("son");
    w->Terminate();
  });
  w->Run();
  // f3 was queued while its batch ran: it waits for its own wake-up, after f2 and son.
  EXPECT_THAT(sira, ElementsAre("f1", "f2 after f1", "son", "f3"));
}

TEST_F(Pencere, BoyutlarVeOrtalama) {
  struct D {
    unsigned g, y;
    int x0, y0, gb, yb;
  };
  // Expected places centre the window on a 1920 by 1080 screen: (1920 - 1440) / 2 = 240 and (1080
  // - 900) / 2 = 90. A window larger than the screen gets a negative origin rounded down: (1920 -
  // 2001) / 2 = -40.5 becomes -41, where plain integer division would give -40. Size 0 falls back
  // to 640 by 480.
  for (auto d : {D{0, 0, 640, 300, 640, 480}, D{1440, 900, 240, 90, 1440, 900}, D{2001, 1200, -41, -60, 2001, 1200},
                 D{1921, 1081, -1, -1, 1921, 1081}}) {
    olaylar.clear();
    WebViewOptions o;
    o.Width = d.g;
    o.Height = d.y;
    yeni(o);
    auto p = olaylari("pencereOlustur").at(0);
    EXPECT_EQ(p["genislik"], d.gb);
    EXPECT_EQ(p["yukseklik"], d.yb);
    EXPECT_EQ(p["x"], d.g == 0 ? 640 : d.x0);
    EXPECT_EQ(p["y"], d.y == 0 ? 300 : d.y0);
  }
}

TEST_F(Pencere, YerlesimKancasiVeGosterme) {
  struct D {
    bool kancaVar, kancaSonucu, buyuk;
    std::vector<std::string> gosterme;
  };
  // A hook that returns true has placed and shown the window itself, so no show call may follow. A
  // hook that returns false counts as no hook at all: the window is shown with 3 when it is to
  // start maximized, otherwise with 5.
  for (auto d : {D{true, true, true, {}}, D{true, false, true, {"3"}}, D{false, false, true, {"3"}},
                 D{false, false, false, {"5"}}}) {
    olaylar.clear();
    WebViewOptions o;
    o.StartMaximized = d.buyuk;
    if (d.kancaVar) o.WindowPlacementHook = [&](HWND) { return d.kancaSonucu; };
    yeni(o);
    EXPECT_EQ(adlar("pencereGoster", "komut"), d.gosterme);
  }
}

TEST_F(Pencere, AyarlarVeCalismaZamaniSurumu) {
  struct D {
    json yanit;
    bool yeni;
  };
  // The border lies between major versions 99 and 100, which also catches a comparison by text,
  // where "99" sorts after "100". A bare "131" is enough. An empty version, one with a leading
  // letter, a loader error and a failure code all count as not new.
  const std::vector<D> durumlar = {{{{"surum", "99.0.1"}}, false}, {{{"surum", "100.0.1"}}, true},
                                   {{{"surum", "131"}}, true},     {{{"surum", ""}}, false},
                                   {{{"surum", "v100"}}, false},   {{{"yukleyiciHatasi", "yok"}}, false},
                                   {{{"kod", 0x80004005u}}, false}};
  for (const auto& d : durumlar) {
    olaylar.clear();
    // An empty object is the neutral answer, so the version query is the one call whose outcome
    // differs between rows.
    yanitla = [&](const json& o, betikli::Tur) {
      return o["olay"] == "calismaZamaniSurumu" ? d.yanit : json::object();
    };
    EXPECT_EQ(calismaZamani::calismaZamaniYeniMi(), d.yeni) << d.yanit;
    olaylar.clear();
    yeni();
    std::vector<std::string> beklenen = {"AreDefaultContextMenusEnabled", "AreDevToolsEnabled", "IsStatusBarEnabled",
                                         "IsZoomControlEnabled"};
    // The last two settings are expected with a new runtime alone; with an older one they must not
    // even be asked for. The whole list is compared, so order counts too.
    if (d.yeni) beklenen.insert(beklenen.end(), {"AreBrowserAcceleratorKeysEnabled", "IsSwipeNavigationEnabled"});
    EXPECT_EQ(adlar("tarayiciAyari", "ayar"), beklenen) << d.yanit;
  }
  // Developer mode: menus and tools on, no lock-down.
  olaylar.clear();
  WebViewOptions o;
  o.Debug = true;
  // Set against Debug on purpose: developer mode wins, and both recorded values are true.
  o.DefaultContextMenus = false;
  yeni(o);
  auto a = olaylari("tarayiciAyari");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0]["deger"], true);
  EXPECT_EQ(a[1]["deger"], true);
}

TEST_F(Pencere, SetSizeIpuclari) {
  auto w = yeni();
  olaylar.clear();
  w->SetSize(900, 600, HintMin);
  w->SetSize(1000, 700, HintMax);
  EXPECT_TRUE(olaylari("pencereKonumu").empty());  // limits move nothing
  platform::MINMAXINFO mmi;
  // The message carries the address of mmi, and the window procedure writes its limits there. The
  // upper limit goes into both ptMaxTrackSize and ptMaxSize, so dragging and maximizing obey the
  // same bound.
  betik->DispatchMessage({w->Window(), platform::WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&mmi)});
  EXPECT_EQ(mmi.ptMinTrackSize.x, 900);
  EXPECT_EQ(mmi.ptMaxTrackSize.y, 700);
  EXPECT_EQ(mmi.ptMaxSize.x, 1000);
  // A limit with one component 0 has no effect.
  w->SetSize(0, 800, HintMin);
  // A fresh struct, so that nothing from the first query can remain in it. The 900 set earlier is
  // gone as well: the new hint replaces the old one even though it limits nothing itself.
  platform::MINMAXINFO ikinci;
  betik->DispatchMessage({w->Window(), platform::WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&ikinci)});
  EXPECT_EQ(ikinci.ptMinTrackSize.x, 0);

  olaylar.clear();
  w->SetSize(800, 500, HintFixed);
  // A fixed size takes away both ways a user could change it, the sizing border and the maximize
  // button.
  auto stil = olaylari("pencereStili").at(0)["stil"].get<int64_t>();
  EXPECT_EQ(stil & (platform::WS_THICKFRAME | platform::WS_MAXIMIZEBOX), 0);
  auto k = olaylari("pencereKonumu").at(0);
  // SetSize counts the page area while the platform call takes the outer size: 800 + 16 = 816 wide
  // and 500 + 39 = 539 high.
  EXPECT_EQ(k["genislik"], 816);  // client 800 plus the frame
  EXPECT_EQ(k["yukseklik"], 539);
  // The position and stacking order stay and the window is not activated. SWP_FRAMECHANGED is
  // needed because Windows keeps the old frame after a style change until told to recompute it.
  EXPECT_EQ(k["bayrak"],
            platform::SWP_NOMOVE | platform::SWP_NOZORDER | platform::SWP_NOACTIVATE | platform::SWP_FRAMECHANGED);
  EXPECT_FALSE(olaylari("tarayiciSinirlari").empty());
  w->SetSize(800, 500, HintNone);
  // back() is the style set by HintNone; the one from HintFixed is still first in the list.
  stil = olaylari("pencereStili").back()["stil"].get<int64_t>();
  EXPECT_EQ(stil & (platform::WS_THICKFRAME | platform::WS_MAXIMIZEBOX),
            platform::WS_THICKFRAME | platform::WS_MAXIMIZEBOX);
}

// A price checker's 800 × 600 screen: full screen is the whole monitor, below the
// windowed minimum, which holds again once the window leaves full screen.
TEST_F(Pencere, TamEkranPencereninEnAzBoyutunuTutmaz) {
  // One monitor: the first four numbers are its full area, 600 high, and the last four a smaller
  // area, 560 high. The height expected in full screen tells which of the two was used.
  betik->monitorleriAyarla(json::array({json::array({0, 0, 800, 600, 0, 0, 800, 560})}));
  auto w = yeni();
  w->SetSize(900, 600, HintMin);
  // Asks the window procedure anew on each call, so the result follows the current state and not
  // the state at SetSize.
  auto enAz = [&] {
    platform::MINMAXINFO mmi;
    betik->DispatchMessage({w->Window(), platform::WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&mmi)});
    return std::array{mmi.ptMinTrackSize.x, mmi.ptMinTrackSize.y};
  };
  EXPECT_EQ(enAz(), (std::array{900, 600}));
  olaylar.clear();
  // The same call toggles both ways and returns the state reached: true on entering full screen,
  // false on leaving.
  ASSERT_TRUE(tamEkranDegistir(w->Window()));
  // Zeros mean the handler left the struct alone. With the minimum still in force, Windows would
  // hold the window at 900 wide on a screen of 800.
  EXPECT_EQ(enAz(), (std::array{0, 0}));
  auto k = olaylari("pencereKonumu").back();
  EXPECT_EQ((std::array<int, 4>{k["x"], k["y"], k["genislik"], k["yukseklik"]}), (std::array{0, 0, 800, 600}));
  EXPECT_FALSE(tamEkranDegistir(w->Window()));
  EXPECT_EQ(enAz(), (std::array{900, 600}));
}

TEST_F(Pencere, BaslikNulIleBosOlur) {
  auto w = yeni();
  // The length is given because a bare literal would end at the NUL and arrive as "a". The whole
  // title is dropped, not cut at the NUL.
  w->SetTitle(std::string("a\0b", 3));
  w->SetTitle("ZEDEFTER — ş");
  EXPECT_THAT(adlar("pencereBasligi", "baslik"), ElementsAre("", "ZEDEFTER — ş"));
}

TEST_F(Pencere, EtkinlesmeOdagi) {
  WebViewOptions o;
  auto w = yeni(o);
  olaylar.clear();
  // The low word of WM_ACTIVATE is 0 when the window loses activation, and then the browser must
  // not take the focus; 1 means it was activated.
  EXPECT_EQ(betik->DispatchMessage({w->Window(), platform::WM_ACTIVATE, 0, 0}), 0);
  EXPECT_TRUE(olaylari("tarayiciOdagi").empty());
  betik->DispatchMessage({w->Window(), platform::WM_ACTIVATE, 1, 0});
  EXPECT_EQ(olaylari("tarayiciOdagi").size(), 1u);
  o.AutoFocus = false;
  auto w2 = yeni(o);
  // Cleared after the second window is built, so that just the activation message is judged.
  olaylar.clear();
  betik->DispatchMessage({w2->Window(), platform::WM_ACTIVATE, 1, 0});
  EXPECT_TRUE(olaylari("tarayiciOdagi").empty());
}

TEST(Chromium, DenetleyicidenOnceOdakVeBoyut) {
  std::vector<std::string> sira;
  platform::kur(std::make_unique<betikli::Betikli>([&](const json& o, betikli::Tur) {
    sira.push_back(o["olay"]);
    return json::object();
  }));
  Chromium c;
  // With no controller yet, these three calls have nothing to act on and must reach the platform
  // with no event at all.
  c.Focus();
  c.Resize();
  c.NotifyParentWindowPositionChanged();
  EXPECT_TRUE(sira.empty());
  // The completions are played by hand in the order the engine gives them: the environment leads
  // to the request for a controller, and the controller to the event handlers and the focus.
  c.EnvironmentCompleted(0);
  c.CreateCoreWebView2ControllerCompleted(0);
  EXPECT_THAT(sira, ElementsAre("tarayiciDenetleyici", "tarayiciOlaylari", "tarayiciOdagi"));
  const std::string kendi = "https://zedefter.zenira.com.tr/", yabanci = "https://kotu.example/";
  c.KaynakIzinli = [&](const std::string& k) { return k == kendi; };
  EXPECT_EQ(c.PermissionRequested(PERMISSION_CLIPBOARD_READ, kendi), PERMISSION_STATE_DEFAULT);  // no table yet
  // The rule on origins comes first and the table second: an own document gets ALLOW for a kind
  // listed here and the default for one that is not.
  c.permissions[PERMISSION_CLIPBOARD_READ] = PERMISSION_STATE_ALLOW;
  EXPECT_EQ(c.PermissionRequested(6, kendi), 1);
  EXPECT_EQ(c.PermissionRequested(2, kendi), 0);  // camera: the runtime decides
  std::vector<std::string> gelen;
  c.MessageCallback = [&](const std::string& m) { gelen.push_back(m); };
  // The text must arrive byte for byte, with its inner spacing and the final newline, since
  // decoding it is left to the receiver.
  c.MessageReceived("{\"id\":1, \"x\":\"ş\"}\n", kendi);
  EXPECT_THAT(gelen, ElementsAre("{\"id\":1, \"x\":\"ş\"}\n"));
  // A document of any other origin gets neither, with a log line each.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(c.PermissionRequested(6, yabanci), 0);
  c.MessageReceived("{\"id\":2}", yabanci);
  // An address chosen by the page can be of any length. 5000 characters must not swell the log,
  // hence the bound of 600 on everything written by the three refusals.
  c.MessageReceived("{\"id\":3}", std::string(5000, 'x'));
  std::string gunluk = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(gelen.size(), 1u);
  EXPECT_THAT(gunluk, ::testing::HasSubstr("permission request from a document outside the window's own origins "
                                           "dropped: https://kotu.example/"));
  EXPECT_THAT(gunluk, ::testing::HasSubstr("web message from a document outside the window's own origins dropped"));
  EXPECT_LT(gunluk.size(), 600u) << "the source is quoted short";
  // Without a rule nothing is served.
  c.KaynakIzinli = nullptr;
  ::testing::internal::CaptureStderr();
  // A missing rule refuses even the address accepted above, so forgetting to set KaynakIzinli
  // shuts the page out rather than letting all of them in.
  c.MessageReceived("{}", kendi);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(gelen.size(), 1u);
}

// Every way the browser can fail to come is told to the user in the same words: refused
// at once, or failing later with its completion (a data folder that cannot be written,
// one in use by a browser of other options), which the process used to end on without
// a word.
TEST_F(Pencere, GomulemeyenTarayici) {
  struct D {
    std::string olay;
    json yanit;
    std::string satir;
  };
  // A kod answer fails the call itself; a tamamKodu answer lets the call succeed and fails its
  // completion. Codes are logged in lower-case hex without a prefix, so 0x8007139F reads 8007139f.
  for (const auto& d :
       {D{"tarayiciOrtami",
          {{"yukleyiciHatasi", "WebView2Loader.dll yok"}},
          "Error calling Webview2Loader: WebView2Loader.dll yok"},
        D{"tarayiciOrtami", {{"kod", 0x80070002u}}, "Result: 80070002"},
        D{"tarayiciOrtami", {{"tamamKodu", 0x80070005u}}, "Creating environment failed with 80070005"},
        D{"tarayiciDenetleyici", {{"kod", 0x80004005u}}, "Creating controller failed with 80004005"},
        D{"tarayiciDenetleyici", {{"tamamKodu", 0x8007139Fu}}, "Creating controller failed with 8007139f"}}) {
    SCOPED_TRACE(d.satir);
    olaylar.clear();
    yanitla = [&](const json& o, betikli::Tur) -> json {
      // The row's failure is tested before the version answer; all other calls succeed, so each
      // row breaks exactly one step.
      if (o["olay"] == d.olay) return d.yanit;
      if (o["olay"] == "calismaZamaniSurumu") return {{"surum", "131"}};
      return json::object();
    };
    ::testing::internal::CaptureStderr();
    pencere({.anahtar = "zedefter", .adres = "https://zedefter.zenira.com.tr/", .baslik = "ZEDEFTER"});
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr(d.satir));
    auto m = olaylari("mesajKutusu");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0]["baslik"], "ZENİRA");
    EXPECT_EQ(m[0]["metin"],
              "Program penceresi açılamadı. Microsoft Edge WebView2 çalışma zamanı gerekli:\n"
              "https://go.microsoft.com/fwlink/p/?LinkId=2124703");
    // After the message the start must stop: no page is loaded into a window that has no browser.
    EXPECT_TRUE(olaylari("gezin").empty());
  }
}

TEST_F(Pencere, PencereAdimlari) {
  ::setenv("LOCALAPPDATA", ("/tmp/zenira-adimlar-" + std::to_string(::getpid())).c_str(), 1);
  bool kuruldu = false;
  pencere({.anahtar = "zedefter",
           .adres = "https://zedefter.zenira.com.tr/",
           .baslik = "ZEDEFTER",
           .genislik = 1440,
           .yukseklik = 900,
           .tamBoyutBasla = true,
           .kurulum = [&](WebView& w, HWND h) {
             // Runs while the window is being prepared. Its binding must come after the built-in
             // ones and before gezin, because document scripts apply to pages loaded after they
             // are added.
             kuruldu = h == w.Window();
             w.Bind("ekFonksiyon", [] { return 1; });
           }});
  EXPECT_TRUE(kuruldu);
  std::vector<std::string> sira;
  for (auto& o : olaylar) {
    std::string ad = o["olay"];
    if (ad == "belgeBetigi") {
      std::string b = o["betik"];
      // The prefix is 21 characters long and a quote follows at index 21, so the bound name starts
      // at 22 and runs to the next quote. A script binding znDisAc becomes "glue znDisAc". The
      // other scripts are told apart by their content.
      sira.push_back(b.rfind("(function(){var name=", 0) == 0         ? "glue " + b.substr(22, b.find('"', 22) - 22)
                     : b.find("ZENIRA_MASAUSTU") != std::string::npos ? "davranis"
                                                                      : "shim");
    } else if (ad == "gezin" || ad == "dwmOzelligi" || ad == "simgeAyarla" || ad == "ortamAyarla" ||
               ad == "pencereGoster") {
      sira.push_back(ad);
    }
  }
  // The dark title bar is set before the window is first shown: Windows 10 would
  // keep the light one until the next activation.
  EXPECT_THAT(sira, ElementsAre("ortamAyarla", "ortamAyarla", "dwmOzelligi", "dwmOzelligi", "dwmOzelligi",
                                "dwmOzelligi", "pencereGoster", "shim", "simgeAyarla", "simgeAyarla", "glue znDisAc",
                                "glue znBaslik", "glue znTamEkran", "glue zedefterTamEkran", "glue zedefterTamEkranMi",
                                "glue znKucult", "glue zedefterKucult", "glue zedefterTema", "glue zedefterSurum",
                                "davranis", "glue ekFonksiyon", "gezin"));
  auto dwm = olaylari("dwmOzelligi");
  EXPECT_EQ(dwm[2]["ozellik"], 35);
  EXPECT_EQ(dwm[2]["deger"], 0x0020110B);
  EXPECT_EQ(dwm[3]["deger"], 0x00F5EBE6);
  // The vendor's domain is in place in the behaviour script.
  for (auto& o : olaylari("belgeBetigi"))
    EXPECT_EQ(o["betik"].get<std::string>().find("{{ALANADI}}"), std::string::npos);
  // The process id in the path keeps test processes running side by side out of each other's data
  // folder.
  std::filesystem::remove_all("/tmp/zenira-adimlar-" + std::to_string(::getpid()));
}

TEST(BaslikKurali, Durumlar) {
  // The page title is trimmed and the program's name added unless it already occurs. The search
  // respects case, so "zedefter" gets the suffix, and it matches inside words, so "ZEDEFTERİM"
  // does not. A title of blanks alone, the no-break space included, leaves just the name.
  const std::vector<std::array<const char*, 2>> d = {
      {"  Faturalar ", "Faturalar — ZEDEFTER"},
      {"ZEDEFTER · Giriş", "ZEDEFTER · Giriş"},
      {"Giriş | ZEDEFTER", "Giriş | ZEDEFTER"},
      {"", "ZEDEFTER"},
      {" \t\n\u00a0", "ZEDEFTER"},
      {"zedefter", "zedefter — ZEDEFTER"},
      {"ZEDEFTERİM", "ZEDEFTERİM"},
  };
  for (auto [sayfa, beklenen] : d) EXPECT_EQ(baslikKurali("ZEDEFTER", sayfa), beklenen) << sayfa;
}

TEST(BaslikKurali, UzunBaslikKesilir) {
  // 16 MB of title would make the X server refuse the window's title and end the program.
  std::string uzun(16u << 20, 'a');
  std::string b = baslikKurali("ZEDEFTER", uzun);
  // The limit applies to the page's part before the suffix is added, so the program's name
  // survives however long the page title is.
  EXPECT_EQ(b, std::string(EN_UZUN_BASLIK, 'a') + " — ZEDEFTER");
  // Cut by characters, never inside one; blanks left at the cut go.
  std::string turkce;
  for (int i = 0; i < 2000; ++i) turkce += "ğ";
  // ğ takes two bytes in UTF-8, so a limit counted in characters gives twice as many bytes.
  EXPECT_EQ(basligiSinirla(turkce).size(), EN_UZUN_BASLIK * 2);
  // The cut keeps the x's and the first blank, which together fill the limit; that blank then
  // goes, and the suffix brings its own.
  EXPECT_EQ(baslikKurali("ZEDEFTER", std::string(EN_UZUN_BASLIK - 1, 'x') + "  y"),
            std::string(EN_UZUN_BASLIK - 1, 'x') + " — ZEDEFTER");
  EXPECT_EQ(basligiSinirla("kısa"), "kısa");
}

TEST(DisAcmaSiniri, KisaSeriSonraSaniyedeBir) {
  using namespace std::chrono;
  DisAcmaSiniri s;
  steady_clock::time_point t0{};
  // The time is passed in, so a minute of use is checked without waiting.
  auto t = [&](int ms) { return t0 + milliseconds(ms); };
  // {time in ms, allowed}
  const std::vector<std::pair<int, bool>> d = {
      {0, true},     {0, true},    {10, true},    {20, false},   {500, false},  {1020, true},
      {1100, false}, {2100, true}, {60000, true}, {60000, true}, {60000, true}, {60000, false},
  };
  // Three openings pass at once, then about one a second: 20 and 500 ms are too soon, 1020 is not.
  // Idle time is saved up to three at most: after almost 58 quiet seconds, three pass at 60000 and
  // the fourth is refused.
  for (auto [ms, izin] : d) EXPECT_EQ(s.izin(t(ms)), izin) << ms;
}

// Through the window, as a page calling window.open in a loop does: the browser
// starts a few times, not once per call, and every call still gets its answer.
TEST_F(Pencere, DisariAcmaDongusuSinirli) {
  ::setenv("LOCALAPPDATA", ("/tmp/zenira-disac-" + std::to_string(::getpid())).c_str(), 1);
  for (int i = 1; i <= 300; ++i)
    komutlar.push_back(
        {{"komut", "webMesaji"},
         {"metin",
          json{{"id", i}, {"method", "znDisAc"}, {"params", {"https://example.org/" + std::to_string(i)}}}.dump()}});
  // And a page title of 16 MB: the window gets a sane one.
  komutlar.push_back(
      {{"komut", "webMesaji"},
       {"metin", json{{"id", 301}, {"method", "znBaslik"}, {"params", {std::string(16u << 20, 'x')}}}.dump()}});
  // The run is timed because the limit works on the real clock: each second the loop takes may let
  // more openings through. An upper bound that grows with the time keeps a slow machine from
  // failing the test.
  auto bas = std::chrono::steady_clock::now();
  pencere({.anahtar = "zedefter",
           .adres = "https://zedefter.zenira.com.tr/",
           .baslik = "ZEDEFTER",
           .genislik = 1440,
           .yukseklik = 900});
  double saniye = std::chrono::duration<double>(std::chrono::steady_clock::now() - bas).count();
  auto acilan = olaylari("surecBaslat");
  EXPECT_GE(acilan.size(), 3u);
  EXPECT_LE(acilan.size(), 3u + static_cast<size_t>(saniye * DisAcmaSiniri::SANIYEDE)) << saniye << " s";
  // The first requests are the ones served; a refused one is dropped, not kept for later.
  EXPECT_EQ(acilan.at(0)["argumanlar"], json({"url.dll,FileProtocolHandler", "https://example.org/1"}));
  size_t cevaplar = 0;
  for (auto& o : olaylari("betikCalistir"))
    if (o["betik"].get<std::string>().find("].resolve(null)") != std::string::npos) ++cevaplar;
  // 300 openings and one title. A refused opening is resolved with null like a served one, so the
  // page's promise never hangs and the page cannot tell the difference.
  EXPECT_EQ(cevaplar, 301u);
  auto basliklar = olaylari("pencereBasligi");
  ASSERT_FALSE(basliklar.empty());
  EXPECT_EQ(basliklar.back()["baslik"], std::string(EN_UZUN_BASLIK, 'x') + " — ZEDEFTER");
  std::filesystem::remove_all("/tmp/zenira-disac-" + std::to_string(::getpid()));
}

// A page asking for a window of its own (window.open, a link clicked with Ctrl, Shift or
// the middle button, a form aimed at a new window) never gets one from the engine: an
// own address loads in this window, a foreign one goes outside under the same limit as
// znDisAc, anything else opens nothing.
TEST(YeniPencereKarari, Durumlar) {
  // The rule built from the start address also takes the parent domain zenira.com.tr, but not
  // plain http and not a host that merely begins with that name.
  auto satici = varsayilanKaynakKurali("https://zedefter.zenira.com.tr/");
  auto sayfaMetni = [](const std::string& k) { return k == "about:blank"; };  // as WebView2 gives page text
  using Y = YeniPencere;
  // Expected results for the same address under two rules: uygulamada for the program's own site,
  // yerelde for a window showing page text.
  struct D {
    const char* adres;
    Y uygulamada, yerelde;
  };
  for (auto d :
       {D{"https://zedefter.zenira.com.tr/fatura/7", Y::pencerede, Y::disarida},
        D{"https://zenira.com.tr/admin", Y::pencerede, Y::disarida},
        D{"http://zedefter.zenira.com.tr/", Y::disarida, Y::disarida},
        D{"https://zenira.com.tr.example.org/", Y::disarida, Y::disarida},
        D{"https://example.org/a", Y::disarida, Y::disarida}, D{"mailto:ayse@example.org", Y::disarida, Y::disarida},
        D{"tel:+902121234567", Y::disarida, Y::disarida}, D{"about:blank", Y::hicbiri, Y::hicbiri},
        D{"", Y::hicbiri, Y::hicbiri}, D{"javascript:alert(1)", Y::hicbiri, Y::hicbiri},
        D{"data:text/html,<p>x</p>", Y::hicbiri, Y::hicbiri},
        D{"blob:https://zedefter.zenira.com.tr/1234", Y::hicbiri, Y::hicbiri},
        D{"file:///C:/Windows/win.ini", Y::hicbiri, Y::hicbiri}}) {
    EXPECT_EQ(yeniPencereKarari(d.adres, satici), d.uygulamada) << d.adres;
    // Passing the rule is not enough to load: about:blank is accepted by sayfaMetni and still
    // opens nothing. In the same way a blob address of the own site opens nothing under either
    // rule.
    EXPECT_EQ(yeniPencereKarari(d.adres, sayfaMetni), d.yerelde) << d.adres;
  }
}

TEST_F(Pencere, YeniPencereIstekleri) {
  ::setenv("LOCALAPPDATA", ("/tmp/zenira-yeni-" + std::to_string(::getpid())).c_str(), 1);
  for (const char* a : {"about:blank", "https://zedefter.zenira.com.tr/belge/7", "javascript:void(0)"})
    komutlar.push_back({{"komut", "yeniPencere"}, {"adres", a}});
  // A page opening foreign windows in a loop, and calling znDisAc as well: one limit for both.
  for (int i = 1; i <= 4; ++i) {
    // The two kinds of request alternate, so the first three allowed are example.org/1,
    // example.net and example.org/2. With separate limits up to six could start at once, beyond
    // the bound checked below.
    komutlar.push_back({{"komut", "yeniPencere"}, {"adres", "https://example.org/" + std::to_string(i)}});
    komutlar.push_back(
        {{"komut", "webMesaji"},
         {"metin", json{{"id", i}, {"method", "znDisAc"}, {"params", {"https://example.net/"}}}.dump()}});
  }
  auto bas = std::chrono::steady_clock::now();
  pencere({.anahtar = "zedefter", .adres = "https://zedefter.zenira.com.tr/", .baslik = "ZEDEFTER"});
  double saniye = std::chrono::duration<double>(std::chrono::steady_clock::now() - bas).count();
  // The first entry is the start address loaded by pencere itself. Of the three requests queued
  // first, just the own address adds another.
  EXPECT_THAT(adlar("gezin", "adres"),
              ElementsAre("https://zedefter.zenira.com.tr/", "https://zedefter.zenira.com.tr/belge/7"));
  auto acilan = olaylari("surecBaslat");
  ASSERT_GE(acilan.size(), 3u);
  EXPECT_LE(acilan.size(), 3u + static_cast<size_t>(saniye * DisAcmaSiniri::SANIYEDE)) << saniye << " s";
  EXPECT_EQ(acilan[0]["argumanlar"], json({"url.dll,FileProtocolHandler", "https://example.org/1"}));
  EXPECT_EQ(acilan[1]["argumanlar"], json({"url.dll,FileProtocolHandler", "https://example.net/"}));
  std::filesystem::remove_all("/tmp/zenira-yeni-" + std::to_string(::getpid()));
}

// The settings of a browser that came are out of reach: nothing can go on, and the user
// is told before the process ends.
TEST_F(Pencere, AyarlarAlinamazsaSoylenir) {
  yanitla = [](const json& o, betikli::Tur) -> json {
    if (o["olay"] == "tarayiciAyarlari") return {{"kod", 0x80004005u}};
    // EXPECT_EXIT runs the statement in a separate process, whose recorded events never reach this
    // one. Writing the box text to stderr makes it visible, and also proves that the log line
    // comes first.
    if (o["olay"] == "mesajKutusu") std::fprintf(stderr, "kutu %s\n", o["metin"].get<std::string>().c_str());
    return json::object();
  };
  EXPECT_EXIT(yeni(), ::testing::ExitedWithCode(1), "GetSettings failed: 80004005\nkutu Program penceresi açılamadı");
}

TEST_F(Pencere, OlcekDegisinceOnerilenDortgen) {
  auto w = yeni();
  HWND h = w->Window();
  olaylar.clear();
  platform::RECT r{100, 50, 2100, 1250};
  // Both halves of 0x00C000C0 are 192, the new DPI across and down, which is twice the usual 96.
  // The last argument points to the rectangle Windows suggests.
  betik->DispatchMessage({h, platform::WM_DPICHANGED, 0x00C000C0, reinterpret_cast<intptr_t>(&r)});
  auto konum = olaylari("pencereKonumu");
  ASSERT_EQ(konum.size(), 1u);
  EXPECT_EQ(konum[0]["x"], 100);
  EXPECT_EQ(konum[0]["y"], 50);
  // The rectangle holds edges, not sizes: 2100 - 100 = 2000 wide and 1250 - 50 = 1200 high.
  EXPECT_EQ(konum[0]["genislik"], 2000);
  EXPECT_EQ(konum[0]["yukseklik"], 1200);
  // The browser does not follow its parent's size by itself; it must be given new bounds.
  EXPECT_FALSE(olaylari("tarayiciSinirlari").empty());
}

TEST_F(Pencere, TarayiciSureciBitince) {
  // The renderer gone: a page with an address is reloaded, page text shown again;
  // the browser gone: the user is told, the window closes, nothing reaches the browser.
  {
    auto w = yeni();
    w->SetHtml("<p>yerel</p>");
    olaylar.clear();
    // Of these two endings just the renderer's, tur 1, may show the text again; tur 2 must change
    // nothing, hence the single htmlGoster below.
    komutlar.push_back({{"komut", "surecBitti"}, {"tur", 2}});
    komutlar.push_back({{"komut", "surecBitti"}, {"tur", 1}});
    // Losing the renderer does not close the window, so Run needs this Terminate to return.
    sonra([&] { w->Terminate(); });
    w->Run();
    EXPECT_TRUE(olaylari("yenidenYukle").empty());
    auto html = olaylari("htmlGoster");
    ASSERT_EQ(html.size(), 1u);
    EXPECT_EQ(html[0]["html"], "<p>yerel</p>");
  }
  olaylar.clear();
  yanitla = [](const json& o, betikli::Tur) -> json {
    if (o["olay"] == "calismaZamaniSurumu") return {{"surum", "131.0.2903.112"}};
    return json::object();
  };
  auto w = yeni();
  w->Navigate("https://zedefter.zenira.com.tr/");
  // The renderer goes first and the browser second, so one run must give exactly one reload and
  // then one message box.
  komutlar.push_back({{"komut", "surecBitti"}, {"tur", 1}});
  komutlar.push_back({{"komut", "surecBitti"}, {"tur", 0}});
  w->Run();  // ends when the window has closed
  EXPECT_EQ(olaylari("yenidenYukle").size(), 1u);
  auto kutu = olaylari("mesajKutusu");
  ASSERT_EQ(kutu.size(), 1u);
  EXPECT_EQ(kutu[0]["baslik"], "ZENİRA");
  EXPECT_EQ(kutu[0]["metin"], std::string(TARAYICI_KAPANDI));
  // Finds the message box, because browser calls are legitimate before it, such as the reload.
  // From there on, a script, a load or a resize would go to a browser that has ended.
  size_t i = 0;
  while (i < olaylar.size() && olaylar[i]["olay"] != "mesajKutusu") ++i;
  for (; i < olaylar.size(); ++i) {
    std::string ad = olaylar[i]["olay"];
    EXPECT_TRUE(ad != "betikCalistir" && ad != "gezin" && ad != "tarayiciSinirlari") << ad;
  }
  EXPECT_FALSE(olaylari("pencereYokEt").empty());
}

// For calls made straight to znDisAc, with no window in between.
class DisAc : public Sahne {};

TEST_F(DisAc, KabulVeRet) {
  // The scheme is lower-cased while the host and path keep their case. Blanks and non-ASCII bytes
  // are percent-encoded: ü is C3 BC in UTF-8 and becomes %C3%BC. All nine rows open in quick
  // succession, which shows that the limit on openings is not applied inside znDisAc.
  const std::vector<std::array<const char*, 2>> acilir = {
      {"https://example.org/a?b=c#d", "https://example.org/a?b=c#d"},
      {"http://example.org", "http://example.org"},
      {"HTTPS://Example.org/Yol", "https://Example.org/Yol"},
      {"mailto:ayse@example.org?subject=Merhaba", "mailto:ayse@example.org?subject=Merhaba"},
      {"tel:+902121234567", "tel:+902121234567"},
      {"TEL:+90 212", "tel:+90%20212"},
      {"https://example.org/ürün", "https://example.org/%C3%BCr%C3%BCn"},
      {"https://[::1]:8080/", "https://[::1]:8080/"},
      {"https://u:p@10.0.0.1:443/x", "https://u:p@10.0.0.1:443/x"},
  };
  for (auto [girdi, cikti] : acilir) {
    olaylar.clear();
    znDisAc(girdi);
    auto s = olaylari("surecBaslat");
    ASSERT_EQ(s.size(), 1u) << girdi;
    EXPECT_EQ(s[0]["argumanlar"], json({"url.dll,FileProtocolHandler", cikti})) << girdi;
    EXPECT_EQ(s[0]["program"], "rundll32");
  }
  // Refused are other schemes, addresses with no scheme or a malformed one, a blank or percent
  // sign in the host, a port that is not a number, and a trailing newline. A blank is encoded in a
  // phone number but never in a host.
  for (const char* girdi : {"javascript:alert(1)", "file:///C:/Windows/win.ini", "ftp://example.org/", "/yerel/yol",
                            "ornek.html", "", "https://exa mple.org/", "https://example.org:80a/", "ht tp://x",
                            "https://ex%zzample.org", "data:text/html,x", "https://example.org/\n", "1https://x"}) {
    olaylar.clear();
    znDisAc(girdi);
    EXPECT_TRUE(olaylari("surecBaslat").empty()) << girdi;
  }
}

}  // namespace

namespace {

TEST_F(Pencere, BasarisizPencereninMesajlariSahipsizKalir) {
  // The environment is requested after the native window exists, so this failure leaves a window
  // handle behind with no object to serve it.
  yanitla = [](const json& o, betikli::Tur) -> json {
    if (o["olay"] == "tarayiciOrtami") return {{"kod", 0x80004005u}};
    return json::object();
  };
  EXPECT_EQ(yeni(), nullptr);
  // With no WebView returned, the recorded creation event is the one place to get the handle from.
  auto h = olaylari("pencereOlustur").at(0)["hwnd"].get<HWND>();
  olaylar.clear();
  // The message box reporting the failure pumps the posted WM_CLOSE: it must reach no freed window object.
  betik->DispatchMessage({h, platform::WM_CLOSE, 0, 0});
  // A handler still tied to the freed object would answer WM_CLOSE by destroying the window, which
  // would show up here as an event.
  EXPECT_TRUE(olaylari("pencereYokEt").empty());
}

}  // namespace
