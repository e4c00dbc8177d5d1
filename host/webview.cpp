#include "host/webview.h"

#include <cstdio>
#include <cstdlib>
#include <shared_mutex>

#include "app/masaustu.h"
#include "ayarlar.h"
#include "host/calisma_zamani.h"
#include "host/ekranlar.h"
#include "host/yerlesim.h"
#include "temel/metin.h"

namespace {

platform::Platform& P() { return platform::simdiki(); }

std::string onaltilik(uint32_t kod) {
  char s[16];
  std::snprintf(s, sizeof s, "%08x", kod);
  return s;
}

void cagir16(const std::string& s, void (platform::Platform::*f)(const char16_t*)) {
  auto u = metin::u16(s);
  (P().*f)(metin::isaretci(u));
}

}  // namespace

std::string pencereAcilamadi() {
  return std::string("Program penceresi açılamadı. Microsoft Edge WebView2 çalışma zamanı gerekli:\n") +
         ayar::indirmeAdresi;
}

[[noreturn]] void olumcul(const std::string& satir) {
  metin::gunluk(satir);
  mesaj("ZENİRA", pencereAcilamadi());
  std::fflush(stdout);
  std::exit(1);
}

// ---- Chromium ----

bool Chromium::Embed(HWND pencere) {
  hwnd_ = pencere;
  auto yol = metin::u16(DataPath);
  auto r = P().CreateCoreWebView2Environment(metin::isaretci(yol), this);
  if (!r.yukleyiciHatasi.empty()) {
    metin::gunluk("Error calling Webview2Loader: " + r.yukleyiciHatasi);
    return false;
  }
  if (r.kod != 0) {
    metin::gunluk("Result: " + onaltilik(r.kod));
    return false;
  }
  platform::MSG m;
  while (!inited_.load() && !failed_) {
    P().GetMessage(m);
    // Closed while the browser was still being made: nothing may go on to use it.
    if (m.message == platform::WM_QUIT) std::exit(0);
    P().TranslateMessage(m);
    P().DispatchMessage(m);
  }
  if (failed_) return false;
  // The bridge's glue posts through window.external.invoke, the call the vendor's pages were
  // written against; WebView2 names it chrome.webview.postMessage.
  Init("window.external={invoke:s=>window.chrome.webview.postMessage(s)}");
  return true;
}

// A failure that comes with the completion (a data folder that cannot be written, one
// in use by a browser of other options) ends the embedding as a refusal at once does:
// the window reports it to the user instead of the process ending without a word.
void Chromium::EnvironmentCompleted(uint32_t kod) {
  if (static_cast<int32_t>(kod) < 0) {
    metin::gunluk("Creating environment failed with " + onaltilik(kod));
    failed_ = true;
    return;
  }
  // Refused at once, no completion will ever come: the window cannot be made.
  if (uint32_t k = P().CreateCoreWebView2Controller(hwnd_); k != 0) {
    metin::gunluk("Creating controller failed with " + onaltilik(k));
    failed_ = true;
  }
}

void Chromium::CreateCoreWebView2ControllerCompleted(uint32_t kod) {
  if (static_cast<int32_t>(kod) < 0) {
    metin::gunluk("Creating controller failed with " + onaltilik(kod));
    failed_ = true;
    return;
  }
  controller_ = true;
  P().SubscribeEvents();
  inited_.exchange(1);
  if (focusOnInit_) P().MoveFocus();
}

bool Chromium::izinli(const std::string& kaynak, const char* ne) {
  if (KaynakIzinli && KaynakIzinli(kaynak)) return true;
  metin::gunluk(std::string(ne) +
                " from a document outside the window's own origins dropped: " + metin::kisalt(kaynak));
  return false;
}

// A foreign document that became the top one (a frame's redirect, a link) gets no
// host function: its call is dropped and its promise stays pending.
void Chromium::MessageReceived(const std::string& metin, const std::string& kaynak) {
  if (MessageCallback && izinli(kaynak, "web message")) MessageCallback(metin);
}

void Chromium::GovdeIstendi(platform::GovdeIstegi& istek, std::function<void(platform::GovdeYaniti)> yanitla) {
  if (!GovdeCallback) return yanitla(kopru::govdeMetni(404, "not found"));
  GovdeCallback(istek, std::move(yanitla));
}

std::string Chromium::NavigationFailed(const std::string& adres, int durum, const std::string& neden) {
  metin::gunluk("navigation failed (" + std::to_string(durum) + "): " + metin::kisalt(adres) + ": " +
                metin::kisalt(neden));
  return yuklenemediSayfasi(adres, durum, neden);
}

std::optional<platform::DiyalogGorunumu> Chromium::ScriptDialogOpening(const platform::BetikDiyalogu& d) {
  return diyalogGorunumu(Title, d);
}

int Chromium::PermissionRequested(int tur, const std::string& kaynak) {
  auto it = permissions.find(tur);
  if (it == permissions.end() || !izinli(kaynak, "permission request")) return PERMISSION_STATE_DEFAULT;
  return it->second;
}

void Chromium::ProcessFailed(int tur) {
  metin::gunluk("browser process failed, kind " + std::to_string(tur));
  if (!controller_) return;
  if (tur == platform::PROCESS_FAILED_RENDER_PROCESS_EXITED) {
    if (htmlShown_)
      cagir16(html_, &platform::Platform::NavigateToString);
    else
      P().Reload();
  } else if (tur == platform::PROCESS_FAILED_BROWSER_PROCESS_EXITED) {
    controller_ = false;  // dead: later calls must not reach it
    gone_ = true;
    if (BrowserGone) BrowserGone();
  }
  // A hanging renderer may still come back, and a frame's or a helper's end
  // leaves the page standing: the runtime's own course.
}

void Chromium::NewWindowRequested(const std::string& adres) {
  if (NewWindow) NewWindow(adres);
}

void Chromium::Focus() {
  if (controller_)
    P().MoveFocus();
  else
    focusOnInit_ = true;
}

void Chromium::Resize() {
  if (controller_) P().PutBounds(P().GetClientRect(hwnd_));
}

void Chromium::NotifyParentWindowPositionChanged() {
  if (controller_) P().NotifyParentWindowPositionChanged();
}

void Chromium::Navigate(const std::string& adres) {
  htmlShown_ = false;
  html_.clear();
  if (!gone_) cagir16(adres, &platform::Platform::Navigate);
}
void Chromium::NavigateToString(const std::string& html) {
  html_ = html;
  htmlShown_ = true;
  if (!gone_) cagir16(html, &platform::Platform::NavigateToString);
}
void Chromium::Init(const std::string& betik) {
  if (!gone_) cagir16(betik, &platform::Platform::AddScriptToExecuteOnDocumentCreated);
}
void Chromium::Eval(const std::string& betik) {
  if (!gone_) cagir16(betik, &platform::Platform::ExecuteScript);
}

std::string basligiSinirla(std::string baslik, size_t enCok) {
  size_t karakter = 0;
  for (size_t i = 0; i < baslik.size(); ++i) {
    // Each byte that does not continue a character starts one.
    if ((static_cast<unsigned char>(baslik[i]) & 0xC0) != 0x80 && ++karakter > enCok) {
      baslik.resize(i);
      break;
    }
  }
  return baslik;
}

// ---- webview ----

namespace {

class webview;

std::shared_mutex kayitKilidi;
std::map<HWND, webview*>& kayit() {
  static std::map<HWND, webview*> k;
  return k;
}

void setWindowContext(HWND h, webview* w) {
  std::unique_lock<std::shared_mutex> k(kayitKilidi);
  kayit()[h] = w;
}

webview* getWindowContext(HWND h) {
  std::shared_lock<std::shared_mutex> k(kayitKilidi);
  auto it = kayit().find(h);
  return it == kayit().end() ? nullptr : it->second;
}

intptr_t wndproc(HWND h, uint32_t mesaj, uintptr_t w, intptr_t l);

class webview : public WebView {
 public:
  explicit webview(const WebViewOptions& o) : autofocus_(o.AutoFocus) {}

  bool CreateWithOptions(const WebViewOptions& o);

  std::string BindBaglanti(const std::string& ad, kopru::Baglanti b) override {
    if (!b.baglamaHatasi.empty()) return b.baglamaHatasi;
    {
      std::lock_guard<std::mutex> k(m_);
      bindings_[ad] = std::make_shared<kopru::Baglanti>(std::move(b));
    }
    Init(kopru::yapistirmaBetigi(ad));
    return "";
  }

  void BindGovde(const std::string& ad, kopru::GovdeIsleyici f) override {
    bool ilk;
    {
      std::lock_guard<std::mutex> k(m_);
      ilk = govdeYollari_.empty();
      govdeYollari_[ad] = std::make_shared<kopru::GovdeIsleyici>(std::move(f));
    }
    if (!ilk) return;
    if (std::string a = P().govdeAdresi(); !a.empty()) {
      govdeTaban_ = a + kopru::govdeAnahtari() + "/";
      P().govdeYoluAc();
    }
    Bind("znGovde", [this] { return govdeTaban_; });
  }

  void GovdeOnceden(std::vector<std::string> ilk, std::vector<std::string> sonra) override {
    if (!govdeTaban_.empty()) P().govdeOnceden(govdeTaban_, std::move(ilk), std::move(sonra));
  }

  // A request to the body address, on the UI thread as the engine hands it over.
  void govdecb(platform::GovdeIstegi& istek, kopru::GovdeYanitla yanitla) {
    std::shared_ptr<kopru::GovdeIsleyici> is;
    kopru::govdeIstegi(
        istek, govdeTaban_, browser_.KaynakIzinli,
        [&](const std::string& ad) -> const kopru::GovdeIsleyici* {
          std::lock_guard<std::mutex> k(m_);
          auto it = govdeYollari_.find(ad);
          if (it == govdeYollari_.end()) return nullptr;
          is = it->second;
          return is.get();
        },
        std::move(yanitla));
  }

  void Destroy() override { P().PostMessage(hwnd_, platform::WM_CLOSE, 0, 0); }

  void Dispatch(std::function<void()> is) override {
    {
      std::lock_guard<std::mutex> k(m_);
      dispatchq_.push_back(std::move(is));
    }
    P().uyandir(hwnd_, mainthread_);
  }

  void Eval(const std::string& betik) override { browser_.Eval(betik); }
  void Init(const std::string& betik) override { browser_.Init(betik); }
  void Navigate(const std::string& adres) override { browser_.Navigate(adres); }
  void SetHtml(const std::string& html) override { browser_.NavigateToString(html); }
  HWND Window() override { return hwnd_; }
  void Terminate() override { P().PostQuitMessage(0); }
  void SetCloseHandler(std::function<void(std::function<void()>)> f) override { kapanis_ = std::move(f); }
  void SetNewWindowHandler(std::function<void(const std::string&)> f) override { browser_.NewWindow = std::move(f); }
  void Gorev(std::function<void(std::stop_token)> is) override {
    // Those that ended are joined now, so a window that starts many short tasks keeps none.
    std::erase_if(gorevler_, [](Gorevi& g) { return g.bitti->load(); });
    auto bitti = std::make_shared<std::atomic<bool>>(false);
    gorevler_.push_back({P().gorevBaslat([is = std::move(is), bitti](std::stop_token dur) {
                           is(dur);
                           bitti->store(true);
                         }),
                         bitti});
  }
  void Bitince(std::function<void()> is) override { bitince_.push_back(std::move(is)); }
  void GorevleriDurdur() override {
    for (auto& g : gorevler_) g.is.request_stop();
    gorevler_.clear();  // joins
    for (auto& is : std::exchange(bitince_, {})) is();
  }

  void Run() override {
    platform::MSG m;
    for (;;) {
      P().GetMessage(m);
      // The queue's wake-up, taken here in the loop whether it came to the window or, before the
      // window or after it, to the thread (which no window procedure would see).
      if (m.message == platform::WM_APP) {
        kuyruguIsle();
        continue;
      }
      if (m.message == platform::WM_QUIT) return;
      HWND kok = P().GetAncestorRoot(m.hwnd);
      if (P().IsDialogMessage(kok, m)) continue;
      P().TranslateMessage(m);
      P().DispatchMessage(m);
    }
  }

  // The whole queue as it stands; what is queued meanwhile waits for its own wake-up.
  void kuyruguIsle() {
    std::vector<std::function<void()>> toplu;
    {
      std::lock_guard<std::mutex> k(m_);
      toplu.swap(dispatchq_);
    }
    for (auto& is : toplu) is();
  }

  void SetTitle(const std::string& baslik) override {
    // Room for the title rule's own suffix after a page title already cut.
    auto u = metin::u16(basligiSinirla(baslik, 2 * EN_UZUN_BASLIK));
    P().SetWindowText(hwnd_, u ? u->c_str() : u"");
  }

  void SetSize(int genislik, int yukseklik, Hint hint) override {
    intptr_t stil = P().GetWindowStyle(hwnd_);
    constexpr intptr_t boyut = platform::WS_THICKFRAME | platform::WS_MAXIMIZEBOX;
    stil = hint == HintFixed ? (stil & ~boyut) : (stil | boyut);
    P().SetWindowStyle(hwnd_, stil);
    if (hint == HintMax) {
      maxsz_ = {genislik, yukseklik};
    } else if (hint == HintMin) {
      minsz_ = {genislik, yukseklik};
    } else {
      auto r = P().AdjustWindowRect({0, 0, genislik, yukseklik}, platform::WS_OVERLAPPEDWINDOW);
      P().SetWindowPos(
          hwnd_, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
          platform::SWP_NOMOVE | platform::SWP_NOZORDER | platform::SWP_NOACTIVATE | platform::SWP_FRAMECHANGED);
      browser_.Resize();
    }
  }

  // The bridge's message handler.
  void msgcb(const std::string& metin) {
    kopru::rpcMessage m;
    if (auto h = kopru::mesajiCoz(metin, m)) {
      metin::gunluk("invalid RPC message: " + *h);
      return;
    }
    std::shared_ptr<kopru::Baglanti> b;
    {
      std::lock_guard<std::mutex> k(m_);
      auto it = bindings_.find(m.Method);
      if (it != bindings_.end()) b = it->second;
    }
    // A function that answers later settles the promise then, from whatever thread answers.
    int64_t id = m.ID;
    kopru::callbinding(b.get(), m, [this, id](kopru::CagriSonucu s) {
      Dispatch([this, betik = kopru::sonucBetigi(id, s)] { Eval(betik); });
    });
  }

  intptr_t pencereMesaji(HWND h, uint32_t mesaj, uintptr_t w, intptr_t l) {
    using namespace platform;
    switch (mesaj) {
      case WM_DESTROY:
        P().PostQuitMessage(0);
        return 0;
      case WM_MOVE:
      case WM_MOVING:
        browser_.NotifyParentWindowPositionChanged();
        return 0;
      case WM_SIZE:
        browser_.Resize();
        return 0;
      case WM_APP:  // the wake-up, when a modal loop (a move, a message box) dispatched it
        kuyruguIsle();
        return 0;
      case WM_DPICHANGED: {
        // Moved to a monitor of another scale: the size Windows suggests keeps it
        // the same size to the eye; the browser follows the new client area.
        auto* r = reinterpret_cast<const RECT*>(l);
        if (r)
          P().SetWindowPos(h, 0, r->left, r->top, r->right - r->left, r->bottom - r->top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        browser_.Resize();
        return 0;
      }
      case WM_ACTIVATE:
        if (w != 0 && autofocus_) browser_.Focus();
        return 0;
      case WM_CLOSE:
        // Each close asks the owner, who may keep the window (a change not yet stored)
        // and is asked again at the next close.
        if (kapanis_)
          kapanis_([h] { P().DestroyWindow(h); });
        else
          P().DestroyWindow(h);
        return 0;
      case WM_GETMINMAXINFO: {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
        if (mmi) {
          if (maxsz_.x > 0 && maxsz_.y > 0) {
            mmi->ptMaxSize = maxsz_;
            mmi->ptMaxTrackSize = maxsz_;
          }
          // The minimum is the windowed one: in full screen the window is the monitor,
          // however small (an 800 × 600 price checker), and the page is laid out at its size.
          if (minsz_.x > 0 && minsz_.y > 0 && !tamEkranda()) mmi->ptMinTrackSize = minsz_;
        }
        return 0;
      }
      case WM_NCLBUTTONDOWN:
        P().SetFocus(hwnd_);
        return P().DefWindowProc(h, mesaj, w, l);
      default:
        return P().DefWindowProc(h, mesaj, w, l);
    }
  }

  Chromium browser_;
  uint32_t mainthread_ = 0;

 private:
  std::atomic<HWND> hwnd_{0};  // read by Dispatch on any thread
  bool autofocus_;
  platform::POINT maxsz_, minsz_;
  std::mutex m_;
  std::map<std::string, std::shared_ptr<kopru::Baglanti>> bindings_;
  std::string govdeTaban_;  // the body address with this window's key; empty: no bodies
  std::map<std::string, std::shared_ptr<kopru::GovdeIsleyici>> govdeYollari_;
  std::function<void(std::function<void()>)> kapanis_;
  struct Gorevi {
    std::jthread is;
    std::shared_ptr<std::atomic<bool>> bitti;
  };
  std::vector<std::function<void()>> bitince_;
  std::vector<Gorevi> gorevler_;  // last: stopped and joined before the rest goes
  std::vector<std::function<void()>> dispatchq_;
};

intptr_t wndproc(HWND h, uint32_t mesaj, uintptr_t w, intptr_t l) {
  webview* v = getWindowContext(h);
  if (!v) return P().DefWindowProc(h, mesaj, w, l);
  return v->pencereMesaji(h, mesaj, w, l);
}

bool webview::CreateWithOptions(const WebViewOptions& o) {
  P().RegisterClass(u"webview", wndproc, static_cast<int>(o.IconId));
  int genislik = o.Width ? static_cast<int>(o.Width) : 640;
  int yukseklik = o.Height ? static_cast<int>(o.Height) : 480;
  int x = INT32_MIN, y = INT32_MIN;  // CW_USEDEFAULT
  if (o.Center) {
    // Halves rounded down, so a window larger than the screen gets a negative edge.
    auto yarim = [](int fark) { return fark >= 0 ? fark / 2 : -((-fark + 1) / 2); };
    x = yarim(P().GetSystemMetrics(platform::SM_CXSCREEN) - genislik);
    y = yarim(P().GetSystemMetrics(platform::SM_CYSCREEN) - yukseklik);
  }
  auto baslik = metin::u16(o.Title);
  hwnd_ =
      P().CreateWindow(u"webview", metin::isaretci(baslik), platform::WS_OVERLAPPEDWINDOW, x, y, genislik, yukseklik);
  setWindowContext(hwnd_, this);
  if (o.BeforeShow) o.BeforeShow(hwnd_);
  bool yerlesti = o.WindowPlacementHook && o.WindowPlacementHook(hwnd_);
  if (!yerlesti) P().ShowWindow(hwnd_, o.StartMaximized ? platform::SW_MAXIMIZE : platform::SW_SHOW);
  P().UpdateWindow(hwnd_);
  P().SetFocus(hwnd_);
  if (!browser_.Embed(hwnd_)) {
    P().PostMessage(hwnd_, platform::WM_CLOSE, 0, 0);
    // This object goes with the failure; the window's later messages (the message
    // box that reports it pumps them) must not find it.
    std::unique_lock<std::shared_mutex> k(kayitKilidi);
    kayit().erase(hwnd_);
    return false;
  }
  browser_.Resize();
  return true;
}

}  // namespace

std::unique_ptr<WebView> NewWithOptions(const WebViewOptions& o) {
  auto w = std::make_unique<webview>(o);
  auto* v = w.get();
  w->browser_.DataPath = o.DataPath;
  w->browser_.Title = o.Title;
  w->browser_.MessageCallback = [v](const std::string& metin) { v->msgcb(metin); };
  w->browser_.GovdeCallback = [v](platform::GovdeIstegi& i, kopru::GovdeYanitla y) { v->govdecb(i, std::move(y)); };
  w->browser_.permissions[PERMISSION_CLIPBOARD_READ] = PERMISSION_STATE_ALLOW;
  w->browser_.KaynakIzinli = o.KaynakIzinli;
  // Told in a dispatched job: the event arrives inside the browser's own call.
  w->browser_.BrowserGone = [v] {
    v->Dispatch([v] {
      mesaj("ZENİRA", TARAYICI_KAPANDI);
      v->Destroy();
    });
  };
  w->mainthread_ = P().GetCurrentThreadId();
  if (!w->CreateWithOptions(o)) return nullptr;
  if (uint32_t k = P().GetSettings(); k != 0) olumcul("GetSettings failed: " + onaltilik(k));
  using A = platform::TarayiciAyari;
  if (uint32_t k = P().PutSetting(A::AreDefaultContextMenusEnabled, o.Debug || o.DefaultContextMenus); k != 0)
    olumcul("AreDefaultContextMenusEnabled failed: " + onaltilik(k));
  if (uint32_t k = P().PutSetting(A::AreDevToolsEnabled, o.Debug); k != 0)
    olumcul("AreDevToolsEnabled failed: " + onaltilik(k));
  if (o.LockDown && !o.Debug) {
    P().PutSetting(A::IsStatusBarEnabled, false);
    P().PutSetting(A::IsZoomControlEnabled, false);
    if (calismaZamani::calismaZamaniYeniMi()) {
      P().PutSetting(A::AreBrowserAcceleratorKeysEnabled, false);
      P().PutSetting(A::IsSwipeNavigationEnabled, false);
    }
  }
  return w;
}
