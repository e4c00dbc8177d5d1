// The narrow interface between the system's rules and the machine. Every backend
// (scripted, gtk, win32) implements it with calls only, no decisions; the shapes
// follow the Win32 calls so that backend can pass them through thinly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
};

struct SurecSonucu {
  std::string hata;  // empty: started (and, when waited for, ended with cikisKodu)
  int cikisKodu = 0;
};

enum class DosyaTuru { yok, klasor, dosya };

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

  virtual CalismaZamaniSurumu calismaZamaniSurumu() = 0;

  virtual SurecSonucu surecBaslat(const SurecIstegi& istek) = 0;

  // Environment: nullopt when the variable is not set at all.
  virtual std::optional<std::string> ortam(const std::string& ad) = 0;
  virtual void ortamAyarla(const std::string& ad, const std::string& deger) = 0;

  // The user's profile folder as the platform reports it; empty when unknown.
  virtual std::string evKlasoru() = 0;

  // The running executable's full path; empty when it cannot be told.
  virtual std::string calisanDosya() = 0;

  // Attributes of a path; any error reading them counts as absent.
  virtual DosyaTuru dosyaTuru(const std::string& yol) = 0;
};

// The process-wide backend. Set once at start (or by a test).
Platform& simdiki();
void kur(std::unique_ptr<Platform> p);

}  // namespace platform
