// The Windows backend: the platform interface passed through to Win32 and to
// WebView2 (through our own COM declarations and Microsoft's loader, loaded by
// full path from beside the executable). It decides nothing.
#pragma once

#include "platform/win32/windows_temiz.h"
// (first: see there)
#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/win32/webview2.h"

namespace win32arka {

// UTF-8 <-> UTF-16 for the wide calls. A text holding NUL gives the empty text.
std::wstring genis(const std::string& s);
std::string dar(const wchar_t* s);

// "islem yol: the system's message for kod".
std::string sistemHatasi(const char* islem, const std::string& yol, DWORD kod);

// A function of a system DLL, loaded from the system folder by name on first use;
// null when this Windows lacks it.
FARPROC sistemIslevi(const wchar_t* dll, const char* ad);
template <typename F>
F sistemIslevi(const wchar_t* dll, const char* ad) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(sistemIslevi(dll, ad)));
}

// The folder of the running executable, with a trailing backslash.
std::wstring calisanKlasor();

class Win32Arka : public platform::Platform {
 public:
  Win32Arka();

  uint32_t anaIplikHazirla() override;
  int mesajKutusu(const char16_t* baslik, const char16_t* metin, uint32_t bayrak) override;
  uint32_t uygulamaKimligiAyarla(const char16_t* kimlik) override;
  uint32_t SetThreadExecutionState(uint32_t bayrak) override;
  platform::CalismaZamaniSurumu calismaZamaniSurumu() override;
  platform::SurecSonucu surecBaslat(const platform::SurecIstegi& istek) override;
  std::optional<std::string> ortam(const std::string& ad) override;
  void ortamAyarla(const std::string& ad, const std::string& deger) override;
  std::string evKlasoru() override;
  std::string masaustuKlasoru() override;
  std::string calisanDosya() override;
  uint32_t surecNumarasi() override;
  platform::DosyaTuru dosyaTuru(const std::string& yol) override;
  std::vector<std::string> tokenlar(int argc, char** argv) override;

  std::optional<std::string> dosyaOku(const std::string& yol) override;
  std::string dosyaYaz(const std::string& yol, const std::string& veri, bool kalici) override;
  std::string yenidenAdlandir(const std::string& eski, const std::string& yeni) override;
  std::string dosyaSil(const std::string& yol) override;
  std::string dosyaKipiniKopyala(const std::string& kaynak, const std::string& hedef) override;
  std::string klasorOlustur(const std::string& yol) override;
  std::string geciciKlasor() override;
  std::optional<std::vector<std::string>> klasorListele(const std::string& yol) override;
  std::string klasorSilTumu(const std::string& yol) override;
  std::string dosyaDegistirYedekli(const std::string& hedef, const std::string& yeni,
                                   const std::string& yedek) override;
  std::string dosyaKilitle(const std::string& yol, intptr_t& kilit) override;
  std::string dosyaKilitleDene(const std::string& yol, intptr_t& kilit, bool& alindi) override;
  void kilidiAc(intptr_t kilit) override;
  bool surecYasiyor(uint32_t numara) override;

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
  void uyandir(platform::HWND pencere, uint32_t iplik) override;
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
  // Where the page's requests for bodies go: a name that never resolves, so only the
  // filter of WebView2's resource requests answers it, and an origin other than page
  // text's, so that every request of the page there carries the page's Origin.
  static constexpr const char* GOVDE_ADRESI = "https://govde.zenira.invalid/zn/";
  // Where page text given by NavigateToString is shown, answered the same way.
  static constexpr const char* YEREL_ADRES = "https://yerel.zenira.invalid/";
  void AddScriptToExecuteOnDocumentCreated(const char16_t* betik) override;
  void ExecuteScript(const char16_t* betik) override;
  void PutBounds(const platform::RECT& r) override;
  void MoveFocus() override;
  void NotifyParentWindowPositionChanged() override;
  void Reload() override;

  // The loader's functions; an error text when the library cannot be reached.
  std::string yukleyiciyiAc();

 private:
  static LRESULT CALLBACK pencereYordami(::HWND h, UINT mesaj, WPARAM w, LPARAM l);

  // The last message taken by GetMessage, with its time and cursor position.
  ::MSG son_{};
  ::MSG yerel(const platform::MSG& m) const;

  // The browser: one per process.
  HMODULE yukleyici_ = nullptr;
  wv2::CreateCoreWebView2EnvironmentWithOptions_t ortamOlustur_ = nullptr;
  wv2::GetAvailableCoreWebView2BrowserVersionString_t surumAl_ = nullptr;
  platform::TarayiciOlaylari* olaylar_ = nullptr;
  wv2::ICoreWebView2Environment* ortam_ = nullptr;
  wv2::ICoreWebView2Controller* denetci_ = nullptr;
  wv2::ICoreWebView2* webview_ = nullptr;
  wv2::ICoreWebView2Settings* ayarlar_ = nullptr;
  std::shared_ptr<const std::string> sayfaMetni_ = std::make_shared<const std::string>();
  bool sayfaMetniAcik_ = false, govdeAcik_ = false;  // their filters are in place
  void suzgecEkle(const char* adres);
  // Bodies through shared buffers where the runtime has them (the page side in
  // pages/govde_paylasimli.js): the two interfaces, and the writable buffers handed to
  // the page for writes' bodies, by the request's number.
  wv2::ICoreWebView2Environment12* ortam12_ = nullptr;
  wv2::ICoreWebView2_17* webview17_ = nullptr;
  struct YazmaYeri {
    wv2::ICoreWebView2SharedBuffer* tampon = nullptr;
    std::string belge, adres;
    uint64_t boy = 0;
  };
  std::map<int64_t, YazmaYeri> yazmaYerleri_;
  void paylasimliIstek(const std::string& ileti, const std::string& kaynak);
  void paylasimliCevapla(int64_t no, const std::string& belge, const std::string& kaynak,
                         const platform::GovdeYaniti& y);
  bool halaOrada(const std::string& kaynak);
  void paylasimliReddet(int64_t no, const std::string& belge, const std::string& neden);
  friend struct Isleyiciler;
};

}  // namespace win32arka
