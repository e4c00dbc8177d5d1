// The narrow interface between the system's rules and the machine. Every backend
// (scripted, gtk, win32) implements it with calls only, no decisions; the shapes
// follow the Win32 calls so that backend can pass them through thinly.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// MessageBoxW flags and answers the system uses.
inline constexpr uint32_t MB_OK = 0x00;
inline constexpr uint32_t MB_YESNO = 0x04;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// What GetAvailableCoreWebView2BrowserVersionString gave: the loader may be
// missing (yukleyiciHatasi set), else a result code and the version text.
struct CalismaZamaniSurumu {
  std::string yukleyiciHatasi;
  uint32_t kod = 0;
  std::string surum;  // UTF-8, converted from the loader's UTF-16
};

struct SurecIstegi {
  std::string program;                  // a name found on the search path, or a path
  std::vector<std::string> argumanlar;  // without the program itself
  bool gizli = false;                   // hidden window, no console
  bool bekle = false;                   // wait for the end and report the exit code
  // The whole Windows command line after the program, when the arguments must reach
  // the program's own parser unchanged (cmd /C); empty: built from argumanlar.
  std::string komutSatiri;
  // The started program's working folder; empty: this process's own.
  std::string calismaKlasoru;
};

struct SurecSonucu {
  std::string hata;  // empty: started (and, when waited for, ended with cikisKodu)
  int cikisKodu = 0;
};

enum class DosyaTuru { yok, klasor, dosya };

// Whose rules the desktop follows for an installed program: Windows' (Start-menu
// shortcuts, the list of installed programs) or freedesktop.org's (menu entries and
// icon themes under the user's data folder, as on Linux).
enum class MasaustuKurallari { windows, freedesktop };

// ---- Windows and the message loop (Win32 shapes) ----

using HWND = uintptr_t;  // 0: no window
using HMONITOR = uintptr_t;
using HICON = uintptr_t;

inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
inline constexpr uint32_t WM_SETICON = 0x0080;
inline constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_MOVING = 0x0216;
inline constexpr uint32_t WM_DPICHANGED = 0x02E0;
inline constexpr uint32_t WM_APP = 0x8000;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// SetThreadExecutionState flags.
inline constexpr uint32_t ES_SYSTEM_REQUIRED = 0x00000001;
inline constexpr uint32_t ES_DISPLAY_REQUIRED = 0x00000002;
inline constexpr uint32_t ES_CONTINUOUS = 0x80000000;

inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr uint32_t WS_OVERLAPPEDWINDOW =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;  // WS_OVERLAPPED is 0

inline constexpr uint32_t SWP_NOSIZE = 0x0001;
inline constexpr uint32_t SWP_NOMOVE = 0x0002;
inline constexpr uint32_t SWP_NOZORDER = 0x0004;
inline constexpr uint32_t SWP_NOACTIVATE = 0x0010;
inline constexpr uint32_t SWP_FRAMECHANGED = 0x0020;
inline constexpr uint32_t SWP_NOOWNERZORDER = 0x0200;
inline constexpr HWND HWND_TOP = 0;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr uint32_t MONITOR_DEFAULTTONULL = 0;
inline constexpr uint32_t MONITOR_DEFAULTTONEAREST = 2;
inline constexpr uintptr_t ICON_SMALL = 0;
inline constexpr uintptr_t ICON_BIG = 1;

struct POINT {
  int32_t x = 0, y = 0;
};
struct RECT {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// MINMAXINFO, as WM_GETMINMAXINFO hands it over in lParam.
struct MINMAXINFO {
  POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

// WINDOWPLACEMENT.
struct yerlesim {
  uint32_t Length = 44, Flags = 0, ShowCmd = 0;
  int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  int32_t L = 0, T = 0, R = 0, B = 0;
};

// MONITORINFO.
struct monitor {
  uint32_t Size = 40;
  int32_t ML = 0, MT = 0, MR = 0, MB = 0;
  int32_t WL = 0, WT = 0, WR = 0, WB = 0;
  uint32_t Flags = 0;
};

struct MSG {
  HWND hwnd = 0;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

using WNDPROC = intptr_t (*)(HWND, uint32_t, uintptr_t, intptr_t);

// ---- The embedded browser (WebView2 shapes; one browser per process) ----

// The largest body a page may send with a request to the host's body address; the
// engine's reading stops past it. Documents are at most this large.
inline constexpr size_t EN_BUYUK_GOVDE = 41943040;

// How reading a request's body ended.
enum class GovdeOkuma {
  tamam,     // the whole body, at most EN_BUYUK_GOVDE bytes
  fazla,     // more than EN_BUYUK_GOVDE bytes: reading stopped there and nothing was kept
  kesildi,   // the engine's stream failed before the body's end: what came is not the body
  okunamaz,  // the engine cannot hand this body over safely, so it was not touched
};

// A page's request to the host's body address (govdeAdresi), as the engine hands it over:
// what the engine tells of it, and a way to read its body, which the host takes only once
// it has decided that the request may have it.
struct GovdeIstegi {
  std::string yontem;  // GET, POST, ...
  std::string adres;   // the whole address asked for
  std::string koken;   // the request's Origin header; empty when it has none
  std::string belge;   // the address of the asking document where the engine tells it; else empty
  // The engine tells that the window's own top document asked (WebKitGTK: through the
  // bridge's own script world there, which page script cannot reach). Without it only an
  // Origin header can say whose the request is.
  bool anaBelge = false;
  // The body's length, where the engine tells it before the body is read.
  std::optional<uint64_t> govdeBoyu;
  // Asks only whether the request may be made, before the backend takes its body from the
  // page (WebView2's shared buffers: the page fills one the host makes for it): answered
  // 100 where it may, without reaching the route; otherwise refused as it would be.
  bool yalnizSor = false;
  // Reads the body into `govde`, never past EN_BUYUK_GOVDE bytes; null when the request
  // has none. Valid only during GovdeIstendi, on the UI thread; called at most once.
  std::function<GovdeOkuma(std::string& govde)> govdeOku;
};

struct GovdeYaniti {
  int durum = 404;
  std::string tur = "text/plain; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> basliklar;
  std::string govde;
};

// WebView2's WebErrorStatus kinds, for a navigation that failed.
inline constexpr int WEB_ERROR_STATUS_UNKNOWN = 0;
inline constexpr int WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID = 5;
inline constexpr int WEB_ERROR_STATUS_SERVER_UNREACHABLE = 6;
inline constexpr int WEB_ERROR_STATUS_TIMEOUT = 7;
inline constexpr int WEB_ERROR_STATUS_CONNECTION_RESET = 10;
inline constexpr int WEB_ERROR_STATUS_DISCONNECTED = 11;
inline constexpr int WEB_ERROR_STATUS_CANNOT_CONNECT = 12;
inline constexpr int WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED = 13;

// WebView2's ScriptDialogOpening kinds.
inline constexpr int SCRIPT_DIALOG_KIND_ALERT = 0;
inline constexpr int SCRIPT_DIALOG_KIND_CONFIRM = 1;
inline constexpr int SCRIPT_DIALOG_KIND_PROMPT = 2;
inline constexpr int SCRIPT_DIALOG_KIND_BEFOREUNLOAD = 3;

// A script dialog a page opens: alert, confirm, prompt, or the question before it is left.
struct BetikDiyalogu {
  int tur = SCRIPT_DIALOG_KIND_ALERT;
  std::string metin;       // the page's message
  std::string varsayilan;  // a prompt's text to start with
};

// How such a dialog is shown, drawn with the desktop's own dialog box.
struct DiyalogGorunumu {
  std::string baslik, metin;
  std::string tamam, iptal;      // iptal empty: the one button
  bool tamamVarsayilan = false;  // the button Enter takes: the safe one unless told
};

// Events of the browser, delivered on the UI thread while it pumps messages.
class TarayiciOlaylari {
 public:
  virtual ~TarayiciOlaylari() = default;
  virtual void EnvironmentCompleted(uint32_t kod) = 0;
  virtual void CreateCoreWebView2ControllerCompleted(uint32_t kod) = 0;
  // `kaynak` is the address of the document that posted the text (WebView2: the
  // event's source; WebKitGTK: the frame's URI), as the engine knows it, not as
  // the page says.
  virtual void MessageReceived(const std::string& metin, const std::string& kaynak) = 0;
  // Answers the state: 0 default, 1 allow. `kaynak`: the address of the asking document.
  virtual int PermissionRequested(int tur, const std::string& kaynak) = 0;
  // A process of the browser ended (WebView2's ProcessFailed kinds: 0 the browser
  // process, 1 the page's renderer, 2 the renderer hangs, 3 a frame's renderer, ...).
  virtual void ProcessFailed(int tur) = 0;
  // A request to the body address. `yanitla` gives the page its response: once, on the UI
  // thread, during this call or later (a write waiting for another program's lock).
  virtual void GovdeIstendi(GovdeIstegi& /*istek*/, std::function<void(GovdeYaniti)> yanitla) { yanitla({}); }
  // The page asked for a new window (window.open, a link with a modifier key or the
  // middle button, a form aimed at a new window) at `adres`, as the engine reports it.
  // The backend opens none of its own, whatever the answer.
  virtual void NewWindowRequested(const std::string& /*adres*/) {}
  // The top document's load failed before any of it showed (`durum` a WebErrorStatus,
  // `neden` the engine's own words). Answers page text to show in its place, at its
  // address, so that a reload tries the address again; empty: the engine's own page.
  // Where the engine's page speaks the user's language (WebView2) it is never asked.
  virtual std::string NavigationFailed(const std::string& /*adres*/, int /*durum*/, const std::string& /*neden*/) {
    return {};
  }
  // A page opens a script dialog; nothing: the engine's own. Asked only where the
  // engine's dialog would not speak Turkish.
  virtual std::optional<DiyalogGorunumu> ScriptDialogOpening(const BetikDiyalogu& /*diyalog*/) { return {}; }
};

inline constexpr int PROCESS_FAILED_BROWSER_PROCESS_EXITED = 0;
inline constexpr int PROCESS_FAILED_RENDER_PROCESS_EXITED = 1;

enum class TarayiciAyari {
  AreDefaultContextMenusEnabled,
  AreDevToolsEnabled,
  IsStatusBarEnabled,
  IsZoomControlEnabled,
  AreBrowserAcceleratorKeysEnabled,
  IsSwipeNavigationEnabled,
};

struct OrtamSonucu {
  std::string yukleyiciHatasi;  // set: the loader could not be reached
  uint32_t kod = 0;             // the immediate result of the creation call
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Process start-up: lock the main flow to its first OS thread and make it a
  // COM single-threaded apartment. Answers the COM result code (0 = fine).
  virtual uint32_t anaIplikHazirla() = 0;

  // MessageBoxW with no owner. A null text or title shows as empty.
  virtual int mesajKutusu(const char16_t* baslik, const char16_t* metin, uint32_t bayrak) = 0;

  // SetCurrentProcessExplicitAppUserModelID; the result code is returned.
  virtual uint32_t uygulamaKimligiAyarla(const char16_t* kimlik) = 0;

  // SetThreadExecutionState for the calling thread: with ES_CONTINUOUS the state
  // holds until the next call. Answers the state before (0: failed or not offered).
  virtual uint32_t SetThreadExecutionState(uint32_t /*bayrak*/) { return 0; }

  virtual CalismaZamaniSurumu calismaZamaniSurumu() = 0;

  virtual SurecSonucu surecBaslat(const SurecIstegi& istek) = 0;

  // Environment: nullopt when the variable is not set at all.
  virtual std::optional<std::string> ortam(const std::string& ad) = 0;
  virtual void ortamAyarla(const std::string& ad, const std::string& deger) = 0;

  // The user's profile folder as the platform reports it; empty when unknown.
  virtual std::string evKlasoru() = 0;
  // The user's desktop folder as the shell knows it (redirected, OneDrive, the
  // freedesktop user folder); empty when the platform has no such answer.
  virtual std::string masaustuKlasoru() { return {}; }
  // The rules the user's desktop follows for installed programs.
  virtual MasaustuKurallari masaustuKurallari() { return MasaustuKurallari::windows; }

  // The command-line tokens after the program name, in UTF-8. The default takes
  // argv as it is; Windows reads its own wide command line.
  virtual std::vector<std::string> tokenlar(int argc, char** argv);

  // The running executable's full path; empty when it cannot be told.
  virtual std::string calisanDosya() = 0;

  // Attributes of a path; any error reading them counts as absent.
  virtual DosyaTuru dosyaTuru(const std::string& yol) = 0;

  // ---- Files (UTF-8 paths). Errors come back as text; empty means success. ----
  virtual std::optional<std::string> dosyaOku(const std::string& yol) = 0;
  // Creates or truncates; with kalici the data is on disk before it returns.
  virtual std::string dosyaYaz(const std::string& yol, const std::string& veri, bool kalici) = 0;
  // Renames, replacing an existing target.
  virtual std::string yenidenAdlandir(const std::string& eski, const std::string& yeni) = 0;
  virtual std::string dosyaSil(const std::string& yol) = 0;
  // Gives `hedef` the access mode of `kaynak`: on POSIX the permission bits, so that
  // a copied program can still be started. Windows has nothing of the kind to copy.
  virtual std::string dosyaKipiniKopyala(const std::string& kaynak, const std::string& hedef) = 0;
  virtual std::string klasorOlustur(const std::string& yol) = 0;  // with all missing parents
  virtual std::string geciciKlasor() = 0;
  // The names in a folder; nullopt when it cannot be listed.
  virtual std::optional<std::vector<std::string>> klasorListele(const std::string& yol) = 0;
  // Deletes a folder with everything in it.
  virtual std::string klasorSilTumu(const std::string& yol) = 0;
  // Puts `yeni` in place of `hedef` so that `hedef` always holds the old or the new
  // content; the old one becomes `yedek` (ReplaceFile semantics). `hedef` may be missing.
  virtual std::string dosyaDegistirYedekli(const std::string& hedef, const std::string& yeni,
                                           const std::string& yedek) = 0;

  // Puts `veri` in place of the file `hedef`: written to a temporary file of its own
  // beside `hedef` (named for this process and this write, so writers never share
  // one) and on disk before it takes the name, so `hedef` holds the old or the new
  // content at every moment. With `yedek`, the old content becomes that backup.
  // On failure the temporary file goes and `hedef` is as it was.
  std::string dosyaDegistir(const std::string& hedef, const std::string& veri, const std::string& yedek = {});
  // The two halves of dosyaDegistir, for a caller that decides between them (under a
  // lock, say). geciciYaz answers the temporary file's path and an error; on error no
  // file stays. geciciYerlestir puts it in place; on failure it goes.
  std::pair<std::string, std::string> geciciYaz(const std::string& hedef, const std::string& veri);
  std::string geciciYerlestir(const std::string& hedef, const std::string& gecici, const std::string& yedek = {});
  // Waits for the exclusive lock on the file `yol` (made when missing, never removed):
  // no other holder, in another process or in this one, has it at the same time. On
  // success `kilit` holds it until kilidiAc; a process that ends lets it go.
  virtual std::string dosyaKilitle(const std::string& yol, intptr_t& kilit) = 0;
  // The same lock, only if no one holds it now: `alindi` true with `kilit` held; false when
  // another holder has it (nothing held). Never waits. An error comes back as text.
  virtual std::string dosyaKilitleDene(const std::string& yol, intptr_t& kilit, bool& alindi) = 0;
  virtual void kilidiAc(intptr_t kilit) = 0;
  // Whether a process of that number runs now (one that cannot be asked counts as running).
  virtual bool surecYasiyor(uint32_t numara) = 0;
  // This process's number as the system shows it.
  virtual uint32_t surecNumarasi() = 0;

  // ---- Background tasks and time ----
  // A task on a thread of its own; stopping the returned thread asks it to end.
  virtual std::jthread gorevBaslat(std::function<void(std::stop_token)> is);
  // Waits the given time; false when the stop was asked for first.
  virtual bool bekle(std::stop_token dur, std::chrono::milliseconds sure);

  // ---- Windows (Win32 calls) ----
  virtual void RegisterClass(const char16_t* sinif, WNDPROC yordam, int simgeKaynagi) = 0;
  virtual HWND CreateWindow(const char16_t* sinif, const char16_t* baslik, uint32_t stil, int x, int y, int genislik,
                            int yukseklik) = 0;
  virtual int GetSystemMetrics(int indeks) = 0;
  virtual bool ShowWindow(HWND h, int komut) = 0;
  virtual void UpdateWindow(HWND h) = 0;
  virtual void SetFocus(HWND h) = 0;
  virtual bool PostMessage(HWND h, uint32_t mesaj, uintptr_t w, intptr_t l) = 0;
  virtual void DestroyWindow(HWND h) = 0;
  virtual void PostQuitMessage(int kod) = 0;
  virtual uint32_t GetCurrentThreadId() = 0;
  virtual bool PostThreadMessage(uint32_t iplik, uint32_t mesaj, uintptr_t w, intptr_t l) = 0;
  // Wakes the UI thread with WM_APP for queued work. Any thread. The default is a
  // thread message; Windows drops those while a modal loop runs (a window being
  // moved or sized, a message box), so its backend posts to the window instead.
  virtual void uyandir(HWND /*pencere*/, uint32_t iplik) { PostThreadMessage(iplik, WM_APP, 0, 0); }
  virtual int GetMessage(MSG& m) = 0;
  virtual HWND GetAncestorRoot(HWND h) = 0;
  virtual bool IsDialogMessage(HWND kok, const MSG& m) = 0;
  virtual void TranslateMessage(const MSG& m) = 0;
  virtual intptr_t DispatchMessage(const MSG& m) = 0;
  virtual intptr_t DefWindowProc(HWND h, uint32_t mesaj, uintptr_t w, intptr_t l) = 0;
  virtual bool SetWindowText(HWND h, const char16_t* metin) = 0;
  virtual intptr_t GetWindowStyle(HWND h) = 0;
  virtual void SetWindowStyle(HWND h, intptr_t stil) = 0;
  virtual bool SetWindowPos(HWND h, HWND sonra, int x, int y, int genislik, int yukseklik, uint32_t bayrak) = 0;
  virtual RECT AdjustWindowRect(RECT r, uint32_t stil) = 0;
  virtual bool GetWindowPlacement(HWND h, yerlesim& y) = 0;  // any thread
  virtual bool SetWindowPlacement(HWND h, const yerlesim& y) = 0;
  virtual HMONITOR MonitorFromRect(const RECT& r, uint32_t bayrak) = 0;
  virtual HMONITOR MonitorFromWindow(HWND h, uint32_t bayrak) = 0;
  virtual bool GetMonitorInfo(HMONITOR m, monitor& bilgi) = 0;
  virtual bool IsWindow(HWND h) = 0;  // any thread
  virtual RECT GetClientRect(HWND h) = 0;
  // DwmSetWindowAttribute; false when the function does not exist on this system.
  virtual bool DwmVar() = 0;
  virtual void DwmSetWindowAttribute(HWND h, uint32_t ozellik, uint32_t deger) = 0;
  // LoadImageW of an icon file at a size; 0 when it gives no icon.
  virtual HICON LoadIconFile(const char16_t* yol, int boy) = 0;
  virtual void SetIcon(HWND h, uintptr_t tur, HICON simge) = 0;

  // ---- The embedded browser (WebView2 calls) ----
  virtual OrtamSonucu CreateCoreWebView2Environment(const char16_t* veriKlasoru, TarayiciOlaylari* olaylar) = 0;
  // The immediate result code of the request (0: the completion will follow).
  virtual uint32_t CreateCoreWebView2Controller(HWND h) = 0;
  virtual void SubscribeEvents() = 0;  // web messages, permissions, process failures, new windows
  virtual uint32_t GetSettings() = 0;  // the result code of reaching the settings object
  virtual uint32_t PutSetting(TarayiciAyari ayar, bool deger) = 0;
  virtual void Navigate(const char16_t* adres) = 0;
  virtual void NavigateToString(const char16_t* html) = 0;
  // The address that a document shown with NavigateToString has, as web messages
  // from it report their source; its origin is the page text's own.
  virtual std::string sayfaMetniAdresi() = 0;
  // Where the backend takes the page's requests for bodies (GovdeIstendi), ending in
  // "/"; empty when it takes none. Large texts travel there instead of as script.
  virtual std::string govdeAdresi() { return {}; }
  // The window takes bodies from now on: the backend opens what leads to govdeAdresi()
  // (a window that never calls it has no body road at all). Before the first navigation.
  virtual void govdeYoluAc() {}
  // Where the backend can hand a document answers before it asks: GET requests of the
  // page text's document to `taban` + each path, asked of the host (GovdeIstendi, as
  // made by that document) when the page text is served, `ilk` before it goes and
  // `sonra` after; each answer reaches only that document, once. Elsewhere nothing.
  virtual void govdeOnceden(const std::string& /*taban*/, std::vector<std::string> /*ilk*/,
                            std::vector<std::string> /*sonra*/) {}
  virtual void AddScriptToExecuteOnDocumentCreated(const char16_t* betik) = 0;
  virtual void ExecuteScript(const char16_t* betik) = 0;
  virtual void PutBounds(const RECT& r) = 0;
  virtual void MoveFocus() = 0;  // programmatic
  virtual void NotifyParentWindowPositionChanged() = 0;
  virtual void Reload() {}
};

// A held dosyaKilitle lock, let go when it goes.
class DosyaKilidi {
 public:
  enum Kip { bekle, dene };
  // With `dene` it never waits: dolu() tells that another holder has the lock.
  DosyaKilidi(Platform& p, const std::string& yol, Kip kip = bekle) : p_(p) {
    if (kip == bekle) {
      hata_ = p.dosyaKilitle(yol, kilit_);
      tutuluyor_ = hata_.empty();
    } else {
      hata_ = p.dosyaKilitleDene(yol, kilit_, tutuluyor_);
      if (!hata_.empty()) tutuluyor_ = false;
    }
  }
  ~DosyaKilidi() {
    if (tutuluyor_) p_.kilidiAc(kilit_);
  }
  DosyaKilidi(const DosyaKilidi&) = delete;
  DosyaKilidi& operator=(const DosyaKilidi&) = delete;
  // Empty: held, or (dene) another holder has it.
  const std::string& hata() const { return hata_; }
  bool dolu() const { return hata_.empty() && !tutuluyor_; }

 private:
  Platform& p_;
  intptr_t kilit_ = -1;
  bool tutuluyor_ = false;
  std::string hata_;
};

// The process-wide backend. Set once at start (or by a test).
Platform& simdiki();
void kur(std::unique_ptr<Platform> p);

}  // namespace platform
