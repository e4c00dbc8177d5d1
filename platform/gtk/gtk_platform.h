// The Linux desktop backend: one GTK 3 window with a WebKitGTK browser, playing
// the Win32 and WebView2 calls the common code makes. It decides nothing; where
// Linux has no such call it does the nearest thing and says so in a comment.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/baski.h"
#include "platform/mesaj_kuyrugu.h"
#include "platform/posix/posix.h"

namespace gtkarka {

class GtkArka : public posix::PosixTaban {
 public:
  // GTK must already be initialised on the calling thread, which becomes the UI thread.
  GtkArka();

  uint32_t anaIplikHazirla() override;
  int mesajKutusu(const char16_t* baslik, const char16_t* metin, uint32_t bayrak) override;
  uint32_t uygulamaKimligiAyarla(const char16_t* kimlik) override;
  platform::CalismaZamaniSurumu calismaZamaniSurumu() override;
  platform::SurecSonucu surecBaslat(const platform::SurecIstegi& istek) override;
  std::string evKlasoru() override;
  std::string masaustuKlasoru() override;
  platform::MasaustuKurallari masaustuKurallari() override;

  std::string geciciKlasor() override;

  void RegisterClass(const char16_t* sinif, platform::WNDPROC yordam, int simgeKaynagi) override;
  platform::HWND CreateWindow(const char16_t* sinif, const char16_t* baslik, uint32_t stil, int x, int y, int genislik,
                              int yukseklik) override;
  int GetSystemMetrics(int indeks) override;
  bool ShowWindow(platform::HWND h, int komut) override;
  void UpdateWindow(platform::HWND h) override;
  void SetFocus(platform::HWND h) override;
  bool PostMessage(platform::HWND h, uint32_t mesaj, uintptr_t w, intptr_t l) override;
  void DestroyWindow(platform::HWND h) override;
  void PostQuitMessage(int kod) override;
  uint32_t GetCurrentThreadId() override;
  bool PostThreadMessage(uint32_t iplik, uint32_t mesaj, uintptr_t w, intptr_t l) override;
  int GetMessage(platform::MSG& m) override;
  platform::HWND GetAncestorRoot(platform::HWND h) override;
  bool IsDialogMessage(platform::HWND kok, const platform::MSG& m) override;
  void TranslateMessage(const platform::MSG& m) override;
  intptr_t DispatchMessage(const platform::MSG& m) override;
  intptr_t DefWindowProc(platform::HWND h, uint32_t mesaj, uintptr_t w, intptr_t l) override;
  bool SetWindowText(platform::HWND h, const char16_t* metin) override;
  intptr_t GetWindowStyle(platform::HWND h) override;
  void SetWindowStyle(platform::HWND h, intptr_t stil) override;
  bool SetWindowPos(platform::HWND h, platform::HWND sonra, int x, int y, int genislik, int yukseklik,
                    uint32_t bayrak) override;
  platform::RECT AdjustWindowRect(platform::RECT r, uint32_t stil) override;
  bool GetWindowPlacement(platform::HWND h, platform::yerlesim& y) override;
  bool SetWindowPlacement(platform::HWND h, const platform::yerlesim& y) override;
  platform::HMONITOR MonitorFromRect(const platform::RECT& r, uint32_t bayrak) override;
  platform::HMONITOR MonitorFromWindow(platform::HWND h, uint32_t bayrak) override;
  bool GetMonitorInfo(platform::HMONITOR m, platform::monitor& bilgi) override;
  bool IsWindow(platform::HWND h) override;
  platform::RECT GetClientRect(platform::HWND h) override;
  bool DwmVar() override;
  void DwmSetWindowAttribute(platform::HWND h, uint32_t ozellik, uint32_t deger) override;
  platform::HICON LoadIconFile(const char16_t* yol, int boy) override;
  void SetIcon(platform::HWND h, uintptr_t tur, platform::HICON simge) override;

  platform::OrtamSonucu CreateCoreWebView2Environment(const char16_t* veriKlasoru,
                                                      platform::TarayiciOlaylari* olaylar) override;
  uint32_t CreateCoreWebView2Controller(platform::HWND h) override;
  void SubscribeEvents() override;
  uint32_t GetSettings() override;
  uint32_t PutSetting(platform::TarayiciAyari ayar, bool deger) override;
  void Navigate(const char16_t* adres) override;
  void NavigateToString(const char16_t* html) override;
  std::string sayfaMetniAdresi() override;
  std::string govdeAdresi() override;
  void govdeYoluAc() override;
  void govdeOnceden(const std::string& taban, std::vector<std::string> ilk, std::vector<std::string> sonra) override;
  void AddScriptToExecuteOnDocumentCreated(const char16_t* betik) override;
  void ExecuteScript(const char16_t* betik) override;
  void PutBounds(const platform::RECT& r) override;
  void MoveFocus() override;
  void NotifyParentWindowPositionChanged() override;
  void Reload() override;

  // The origin under which page text given by NavigateToString is shown.
  static constexpr const char* YEREL_ADRES = "zenira://yerel/";
  // Where the page's requests for bodies go: the same origin as page text.
  static constexpr const char* GOVDE_ADRESI = "zenira://yerel/zn/";

 private:
  // What other threads may read of the window: IsWindow and GetWindowPlacement.
  struct Kopya {
    bool var = false;
    uint32_t showCmd = platform::SW_SHOWNORMAL;
    platform::RECT normal;
  };

  bool bizimPencere(platform::HWND h) const;
  intptr_t yordamCagir(uint32_t mesaj, uintptr_t w, intptr_t l);
  void kuyrugaKoy(const platform::MSG& m);
  bool pencereYoneticisiYok() const;
  platform::RECT simdikiDikdortgen() const;
  platform::RECT calismaAlani(const platform::RECT& r) const;
  void tasiBoyutla(const platform::RECT& r);
  void buyut();
  void normaleDon();
  void goster();
  void sinirlariUygula();
  void sinirlariSonraUygula();
  void kopyaGuncelle();
  void tarayiciAyarlariniUygula();

  static gboolean silmeOlayi(GtkWidget*, GdkEvent*, gpointer self);
  static void yokEdildi(GtkWidget*, gpointer self);
  static gboolean yapilandirmaOlayi(GtkWidget*, GdkEventConfigure*, gpointer self);
  static gboolean durumOlayi(GtkWidget*, GdkEventWindowState*, gpointer self);
  static void etkinlikDegisti(GObject*, GParamSpec*, gpointer self);
  static gboolean sinirBosta(gpointer self);
  static void betikMesaji(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self);
  static void baskiKurallari(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self);
  static gboolean yazdirmaIstegi(WebKitWebView*, WebKitPrintOperation* islem, gpointer self);
  static gboolean izinIstegi(WebKitWebView*, WebKitPermissionRequest*, gpointer self);
  static gboolean baglamMenusu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer self);
  static void yuklemeDegisti(WebKitWebView*, WebKitLoadEvent olay, gpointer self);
  static gboolean yuklemeBasarisiz(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self);
  static gboolean betikDiyalogu(WebKitWebView*, WebKitScriptDialog* d, gpointer self);
  static void sayfaSureciBitti(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  static void yerelIstek(WebKitURISchemeRequest* istek, gpointer self);
  void govdeIstegi(WebKitURISchemeRequest* istek);
  // The web-process extension (uzanti.cpp): written out and loaded for a window that
  // takes bodies; its requests, and the answers given ahead to the page text's document.
  std::string uzantiKlasoru();
  static void uzantilariHazirla(WebKitWebContext* baglam, gpointer self);
  static gboolean uzantiIletisi(WebKitWebView*, WebKitUserMessage* ileti, gpointer self);
  void oncedenSor(const std::vector<std::string>& yollar);

  uint32_t uiIplik_;

  // The message queue of the UI thread: posted window and thread messages.
  platform::MesajKuyrugu kuyruk_;

  // The one window.
  platform::WNDPROC yordam_ = nullptr;
  std::vector<GdkPixbuf*> sinifSimgeleri_;
  GdkPixbuf* buyukSimge_ = nullptr;
  GdkPixbuf* kucukSimge_ = nullptr;
  GtkWidget* pencere_ = nullptr;
  GtkCssProvider* css_ = nullptr;
  intptr_t stil_ = 0;
  int x_ = 0, y_ = 0, genislik_ = 0, yukseklik_ = 0;
  GdkWindowState gdkDurum_ = GdkWindowState(0);
  std::string ustBelge_;            // the address of the top document, once committed
  bool tamEkran_ = false;           // borderless over a whole monitor
  bool kendiBuyuttu_ = false;       // maximised by us, with no window manager to do it
  bool buyutmeBekleniyor_ = false;  // asked the window manager; its sizes are not the normal rectangle
  bool etkin_ = false;
  bool sinirBekliyor_ = false;
  platform::RECT normal_;
  std::mutex kopyaM_;
  Kopya kopya_;

  // The one browser.
  platform::TarayiciOlaylari* olaylar_ = nullptr;
  std::string veriKlasoru_;
  WebKitWebContext* baglam_ = nullptr;
  WebKitUserContentManager* icerik_ = nullptr;
  WebKitWebView* tarayici_ = nullptr;
  bool olaylarAcik_ = false;
  bool baglamMenusuAcik_ = true;
  bool gelistiriciAraclari_ = false;
  bool hataSayfasi_ = false;  // the engine is about to show its error page
  std::string yerelHtml_;
  bool govdeAcik_ = false;  // the window takes bodies
  std::string kanit_;       // what the bridge world's requests carry, page script never sees
  bool uzantiVar_ = false;  // the web process was given the extension
  std::string oncedenTaban_;
  std::vector<std::string> oncedenIlk_, oncedenSonra_;
  // The page's @page rules, reported just before it asks to print; used by that print only.
  baski::RaporEslesmesi raporlar_;
};

// Whether this machine draws with a GPU: a DRM render node under `dri` and no software
// GL asked for. Without one, the engine's accelerated compositing would run its GL on
// the CPU.
bool gpuVar(const std::string& dri = "/dev/dri");

}  // namespace gtkarka
