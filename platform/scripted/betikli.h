// The scripted backend: every platform call becomes an event (a JSON object)
// handed to a handler, and every answer comes from it. Unit tests give a C++
// handler; zenira-uzak gives the JSON-lines driver.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/mesaj_kuyrugu.h"
#include "platform/posix/posix.h"

namespace betikli {

using json = nlohmann::json;

// How an event wants to be answered:
//  bildirim - a notice: nobody outside has to answer it (the driver never asks),
//             but a handler's answer is read, so a unit test can make the call
//             fail ("hata", "kod"); an empty answer is success;
//  soru     - the outside world answers (the user, the operating system);
//  sorgu    - a read of the real process (environment, files); an answer may
//             override it, an empty answer keeps the real value.
enum class Tur { bildirim, soru, sorgu };

using Isleyici = std::function<json(const json& olay, Tur tur)>;

// Where the message loop takes the outside world's next command from when it has
// nothing else to do. nullopt with bitti set: no command will ever come; nullopt
// without it: woken for work the program posted itself.
using KomutKaynagi = std::function<std::optional<json>(bool& bitti)>;

// The scripted machine simulates windows, monitors, the message loop, the browser
// and a virtual clock; files are real. Commands from the outside (a test or the
// driver) play the user and the system.
class Betikli : public posix::PosixTaban {
 public:
  // Without a command source, the handler's answer to the "mesajBekle" event is
  // the next command (an empty answer: nothing more will come).
  explicit Betikli(Isleyici isleyici, KomutKaynagi kaynak = nullptr, std::function<void()> uyandir = nullptr);

  // Monitors as [left, top, right, bottom, work left, work top, work right, work bottom]
  // (the work area may be left out); the first is primary. An unusable list (empty,
  // wrong types, inverted or over-large rectangles) changes nothing and answers why.
  std::string monitorleriAyarla(const json& liste);

  // Advances the virtual clock and waits until the tasks it woke are asleep again or ended.
  void zamanIlerlet(std::chrono::milliseconds sure);
  // Whether a message posted from any thread waits for the loop.
  bool mesajBekliyor() { return kuyruk_.bekleyenVar(); }

  // Carries out one command of the outside world (see docs/surucu.md). One that
  // cannot be carried out as written is refused with a log line.
  void komut(json k);

  // Where page text shown with NavigateToString lives; the page harness serves it there.
  static constexpr const char* SAYFA_METNI_ADRESI = "https://yerel.zenira.test/";
  // Where the page's requests for bodies go (the page harness hands them over with the
  // govdeIstegi command): an origin of its own, as on Windows, so that every request
  // the page's own document makes there carries the page's Origin.
  static constexpr const char* GOVDE_ADRESI = "https://govde.zenira.test/zn/";

  uint32_t anaIplikHazirla() override;
  int mesajKutusu(const char16_t* baslik, const char16_t* metin, uint32_t bayrak) override;
  uint32_t uygulamaKimligiAyarla(const char16_t* kimlik) override;
  uint32_t SetThreadExecutionState(uint32_t bayrak) override;
  platform::CalismaZamaniSurumu calismaZamaniSurumu() override;
  platform::SurecSonucu surecBaslat(const platform::SurecIstegi& istek) override;
  std::optional<std::string> ortam(const std::string& ad) override;
  void ortamAyarla(const std::string& ad, const std::string& deger) override;
  std::string evKlasoru() override;
  std::string calisanDosya() override;
  platform::MasaustuKurallari masaustuKurallari() override;
  platform::DosyaTuru dosyaTuru(const std::string& yol) override;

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

  std::jthread gorevBaslat(std::function<void(std::stop_token)> is) override;
  bool bekle(std::stop_token dur, std::chrono::milliseconds sure) override;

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
  platform::HWND GetAncestorRoot(platform::HWND h) override { return h; }
  bool IsDialogMessage(platform::HWND, const platform::MSG&) override { return false; }
  void TranslateMessage(const platform::MSG&) override {}
  intptr_t DispatchMessage(const platform::MSG& m) override;
  intptr_t DefWindowProc(platform::HWND, uint32_t, uintptr_t, intptr_t) override { return 0; }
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
  void AddScriptToExecuteOnDocumentCreated(const char16_t* betik) override;
  void ExecuteScript(const char16_t* betik) override;
  void PutBounds(const platform::RECT& r) override;
  void MoveFocus() override;
  void NotifyParentWindowPositionChanged() override;
  void Reload() override;

 protected:
  json olay(json o, Tur tur) { return isleyici_(o, tur); }

 private:
  struct Pencere {
    std::string baslik;
    intptr_t stil = 0;
    int durum = platform::SW_SHOWNORMAL;  // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
    bool gorunur = false;
    platform::RECT normal;  // the restored rectangle
    platform::RECT gercek;  // where the window is now
  };
  struct Uyuyan {
    int64_t hedef;
    bool sayildi = false;
  };

  void komutuYap(json& k);
  void kuyrugaEkle(const platform::MSG& m);
  void geriCagri(std::function<void()> is);
  void pencereyeGonder(platform::HWND h, uint32_t mesaj, uintptr_t w = 0, intptr_t l = 0);
  void durumDegistir(platform::HWND h, int durum);
  platform::RECT calismaAlani(platform::HWND h);
  json pencereOlayi(const char* ad, platform::HWND h);
  void uyandirildi();

  Isleyici isleyici_;
  KomutKaynagi kaynak_;
  std::function<void()> uyandir_;

  std::mutex m_;  // guards the simulated desktop below
  platform::WNDPROC yordam_ = nullptr;
  std::map<platform::HWND, Pencere> pencereler_;
  platform::HWND sonHwnd_ = 0x10000;
  std::vector<platform::monitor> monitorler_;
  platform::MesajKuyrugu kuyruk_;
  std::deque<std::function<void()>> geriCagrilar_;
  bool bitti_ = false;
  platform::TarayiciOlaylari* tarayici_ = nullptr;
  std::string belge_;  // the address of the document the browser shows
  platform::HICON sonSimge_ = 0x100;

  std::mutex saatKilidi_;  // the virtual clock
  std::condition_variable_any saatCv_;
  int64_t simdi_ = 0;
  int uyananlar_ = 0;
  std::set<Uyuyan*> uyuyanlar_;
};

}  // namespace betikli
