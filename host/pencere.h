// The one window of the process: an application, the launcher or a local program.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <functional>
#include <string>

#include "platform/platform.h"

class WebView;

// The caller's own preparation: more host functions, scripts, page text.
using PencereKurulumu = std::function<void(WebView& w, platform::HWND pencere)>;

// Which documents may call the window's host functions, by the address of the
// posting document.
using KaynakKurali = std::function<bool(const std::string& kaynak)>;

struct PencereSecenekleri {
  // Every member has its initialiser, so callers name only what they set.
  std::string anahtar{};  // names the placement file and the window icon
  std::string adres{};    // the address to open; empty: the setup shows page text
  std::string baslik{};
  unsigned genislik = 0, yukseklik = 0;
  bool tamBoyutBasla = false;  // maximised when no placement is remembered
  PencereKurulumu kurulum{};   // may be empty
  // Unset: the window's own origins by its address (varsayilanKaynakKurali).
  KaynakKurali kaynakIzinli{};
};

// Returns when the window has closed.
void pencere(const PencereSecenekleri& s);

// A window with an address answers the vendor's https documents (its domain and
// every subdomain); one that shows page text, only documents of that text's origin.
KaynakKurali varsayilanKaynakKurali(const std::string& adres);

// The window title for a page title, by the title rule.
std::string baslikKurali(const std::string& pencereBasligi, const std::string& sayfaBasligi);

// Opens a web, mail or telephone address with the user's default handler;
// anything else is left alone. Answers whether it was handed to the handler.
bool znDisAc(const std::string& adres);

// How often one window may open something outside: a short burst, then one a
// second, so that a page calling in a loop (window.open 300 times) cannot start
// the user's browser hundreds of times.
class DisAcmaSiniri {
 public:
  static constexpr double KAPASITE = 3;      // opens at once
  static constexpr double SANIYEDE = 1;      // opens regained per second
  // Whether an open at `simdi` is allowed; an allowed one is counted.
  bool izin(std::chrono::steady_clock::time_point simdi);

 private:
  double jeton_ = KAPASITE;
  std::optional<std::chrono::steady_clock::time_point> son_;
};

// znDisAc within the window's limit; an address that would be refused anyway
// costs nothing of it. A refused open is logged and otherwise silent.
void znDisAc(const std::string& adres, DisAcmaSiniri& sinir);

// The page behaviour script with the vendor's domain in place.
std::string davranisBetigi();

// What a page's request for a new window at `adres` becomes (the engine opens none):
// an address of the window's own origins loads in the window, as window.open of an
// own address does; another web, mail or telephone address goes to the user's default
// handler, within the window's limit; anything else (window.open()'s about:blank, a
// script, data) opens nothing.
enum class YeniPencere { pencerede, disarida, hicbiri };
YeniPencere yeniPencereKarari(const std::string& adres, const KaynakKurali& kendi);
