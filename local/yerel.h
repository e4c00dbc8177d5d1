// The window of a local program (label printer, price-check kiosk): its page and the
// host functions it gives the page over the document store (local/belge.h) and the
// export (local/disa_kayit.h).
#pragma once

#include <string>
#include <string_view>

#include "app/katalog.h"

// Returns when the window closes.
void yerelPencere(const uygulama& kayit, const std::string& baslik);

namespace yerel {

// The page with the shared helper script in place of its first marker.
std::string ortakYerlestir(std::string_view sayfa, std::string_view ortak);

// The compiled-in page of the program (the kiosk for "zegor", else the label
// page), with the helper script in place.
std::string sayfa(const uygulama& kayit);

// yerelPencere with a page text of the caller's (the marker not yet replaced).
void pencereAc(const uygulama& kayit, const std::string& baslik, const std::string& sayfaMetni);

// Script evaluated in the page before the window goes: the page writes what it holds
// (ZN.kapanis), then tells the host it may close (znKapanabilir) or that a change is not
// stored yet and the window stays (znKapanmasin).
std::string bosaltmaBetigi();

// The head of the product list the label program draws its first screen from, as the page
// asks for it (pages/ortak.js, ZN.bas): enough records for any first screen.
inline constexpr const char* urunBasiYolu = "veri?ad=urunler&bas=100";

// How long the window waits for the page to say it may close. The window is out of
// sight at once; a write of the page's that waits for another program's lock is waited
// for as well, up to its own bound, so a change told saved is never cut off.
inline constexpr int kapanisBeklemeMs = 3000;
// How long the kiosk waits before it goes full screen.
inline constexpr int tamEkranBeklemeMs = 900;

}  // namespace yerel
