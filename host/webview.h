// The browser window: the one native top-level window with the embedded browser,
// its message loop and the queue through which other threads reach it.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/urun.h"
#include "host/kopru.h"
#include "platform/platform.h"

using platform::HWND;

enum Hint { HintNone = 0, HintFixed = 1, HintMin = 2, HintMax = 3 };

// How callers hold a window.
class WebView {
 public:
  virtual ~WebView() = default;
  // Binds a host function under a name (any callable; see kopru::baglantiYap).
  template <typename F>
  std::string Bind(const std::string& ad, F f) {
    return BindBaglanti(ad, kopru::baglantiYap(std::move(f)));
  }
  virtual std::string BindBaglanti(const std::string& ad, kopru::Baglanti b) = 0;
  // Serves the route `ad` of the window's body address: large texts travel there as
  // bodies. The first route opens the window's body road and binds znGovde, which tells
  // the window's own documents the address (empty where the backend takes no bodies).
  // A window without a route has no body road. UI thread, before the first navigation.
  virtual void BindGovde(const std::string& ad, kopru::GovdeIsleyici f) = 0;
  // Requests to the body address (paths after it, GET) that the window's page text makes
  // at its start, answered ahead where the backend can hand answers to a document before
  // it asks (WebKitGTK's extension): `ilk` before the page text goes, small ones only;
  // `sonra` as it goes. Each answer is decided as the page's own request would be, for
  // the page text's document, and reaches only that document, once.
  virtual void GovdeOnceden(std::vector<std::string> ilk, std::vector<std::string> sonra) = 0;
  virtual void Destroy() = 0;
  virtual void Dispatch(std::function<void()> is) = 0;
  virtual void Eval(const std::string& betik) = 0;
  virtual void Init(const std::string& betik) = 0;
  virtual void Navigate(const std::string& adres) = 0;
  virtual void Run() = 0;
  virtual void SetHtml(const std::string& html) = 0;
  virtual void SetSize(int genislik, int yukseklik, Hint hint) = 0;
  virtual void SetTitle(const std::string& baslik) = 0;
  virtual void Terminate() = 0;
  virtual HWND Window() = 0;
  // Lets the owner finish work before the window goes when the user closes it:
  // the handler gets the close itself to call (once) when ready. Every close the user
  // asks for comes to the handler, also while an earlier one is being finished.
  virtual void SetCloseHandler(std::function<void(std::function<void()> kapat)> f) = 0;
  // A background task that lives no longer than the window: it is asked to stop and
  // joined when the message loop has ended, before the window object goes; one that has
  // ended is joined when the next starts. UI thread.
  virtual void Gorev(std::function<void(std::stop_token)> is) = 0;
  // Work to do when the message loop has ended, after the tasks, before the window object
  // goes (a thread of the caller's own to stop and join, say). UI thread.
  virtual void Bitince(std::function<void()> is) = 0;
  virtual void GorevleriDurdur() = 0;
  // What to do when a page asks for a new window at an address (the engine opens none).
  // UI thread, before the first navigation.
  virtual void SetNewWindowHandler(std::function<void(const std::string& adres)> f) = 0;
};

// What the window needs of the embedded browser.
class browser {
 public:
  virtual ~browser() = default;
  virtual bool Embed(HWND pencere) = 0;
  virtual void Eval(const std::string& betik) = 0;
  virtual void Focus() = 0;
  virtual void Init(const std::string& betik) = 0;
  virtual void Navigate(const std::string& adres) = 0;
  virtual void NavigateToString(const std::string& html) = 0;
  virtual void NotifyParentWindowPositionChanged() = 0;
  virtual void Resize() = 0;
};

// The WebView2 browser in the window's client area.
class Chromium : public browser, public platform::TarayiciOlaylari {
 public:
  bool Embed(HWND pencere) override;
  void Eval(const std::string& betik) override;
  void Focus() override;
  void Init(const std::string& betik) override;
  void Navigate(const std::string& adres) override;
  void NavigateToString(const std::string& html) override;
  void NotifyParentWindowPositionChanged() override;
  void Resize() override;

  void EnvironmentCompleted(uint32_t kod) override;
  void CreateCoreWebView2ControllerCompleted(uint32_t kod) override;
  void MessageReceived(const std::string& metin, const std::string& kaynak) override;
  int PermissionRequested(int tur, const std::string& kaynak) override;
  // A renderer that ended takes the page with it: the page is loaded again. The
  // browser process gone takes the browser: BrowserGone is told.
  void ProcessFailed(int tur) override;
  void GovdeIstendi(platform::GovdeIstegi& istek, std::function<void(platform::GovdeYaniti)> yanitla) override;
  void NewWindowRequested(const std::string& adres) override;
  // The program's own page for an address that could not be opened, and its own
  // look for the page's dialogs, under the window's title.
  std::string NavigationFailed(const std::string& adres, int durum, const std::string& neden) override;
  std::optional<platform::DiyalogGorunumu> ScriptDialogOpening(const platform::BetikDiyalogu& d) override;

  std::string DataPath;
  std::string Title;  // the window's first title, the program's name
  std::function<void(const std::string&)> MessageCallback;
  std::function<void(platform::GovdeIstegi&, std::function<void(platform::GovdeYaniti)>)> GovdeCallback;
  std::map<int, int> permissions;
  // The documents the host serves: their messages reach MessageCallback and their
  // permission requests get the table's answer. Others are dropped with a log line
  // and get the runtime's default. Unset: none.
  std::function<bool(const std::string& kaynak)> KaynakIzinli;
  // The browser process has ended; nothing of the browser can be used any more.
  std::function<void()> BrowserGone;
  // A page asked for a new window; unset: the request is dropped.
  std::function<void(const std::string& adres)> NewWindow;

 private:
  bool izinli(const std::string& kaynak, const char* ne);

  HWND hwnd_ = 0;
  bool focusOnInit_ = false;
  bool controller_ = false;
  bool failed_ = false;  // the environment or the controller could not be made
  bool gone_ = false;    // the browser process has ended
  std::atomic<int> inited_{0};
  // What is shown, to show it again after the renderer ended: page text has no
  // address to reload.
  std::string html_;
  bool htmlShown_ = false;
};

struct WebViewOptions {
  bool Debug = false;
  bool DefaultContextMenus = true;
  bool LockDown = true;
  std::string DataPath;
  bool AutoFocus = true;
  std::string Title;
  unsigned Width = 0, Height = 0;
  unsigned IconId = 1;
  bool Center = true;
  bool StartMaximized = false;
  // Called once the window exists and before it is first shown (its title bar).
  std::function<void(HWND)> BeforeShow;
  std::function<bool(HWND)> WindowPlacementHook;
  // Which documents may call host functions and use the permission table.
  std::function<bool(const std::string& kaynak)> KaynakIzinli;
};

inline constexpr int PERMISSION_STATE_DEFAULT = 0;
inline constexpr int PERMISSION_STATE_ALLOW = 1;

// Window titles are cut to this many characters: a page's title of any length
// must not reach the window system (X refuses a huge one and ends the program).
inline constexpr size_t EN_UZUN_BASLIK = 1024;
// The text cut to `enCok` characters (code points), never inside one.
std::string basligiSinirla(std::string baslik, size_t enCok = EN_UZUN_BASLIK);

// The user's message when the browser process has ended under a window.
inline constexpr std::string_view TARAYICI_KAPANDI =
    "Tarayıcı bileşeni (Microsoft Edge WebView2) beklenmedik biçimde kapandı. Pencere kapanacak; programı "
    "yeniden açabilirsiniz.";

// Makes the window and its browser; null when either could not be made. UI thread.
std::unique_ptr<WebView> NewWithOptions(const WebViewOptions& secenekler);

// The user's message when the window or its browser could not be made.
std::string pencereAcilamadi();

// Logs the line, tells the user that the window could not be made and ends the
// process with status 1.
[[noreturn]] void olumcul(const std::string& satir);
