// The window of a local program (label printer, price-check kiosk) and its
// document store in the data folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "app/katalog.h"

// Returns when the window closes.
void yerelPencere(const uygulama& kayit, const std::string& baslik);

// ---- The document store ----

// The largest document, in bytes of UTF-8 text.
inline constexpr size_t enBuyukBelge = 41943040;

// The file of a named document, or the error "geçersiz ad" (with an empty path).
std::pair<std::string, std::string> veriYolu(const std::string& ad);

// The document's text; the empty string when there is none or it cannot be read.
std::string veriOku(const std::string& ad);

// Replaces the document; true when the new text is in place.
bool veriYaz(const std::string& ad, const std::string& metin);

// Writes a file into the user's export folder and shows it in Explorer; the full
// path, or the empty string when the name is refused or the write fails.
std::string disaKaydet(const std::string& ad, const std::string& icerik);

// The folder exports go to.
std::string disaKayitKlasoru();

namespace yerel {

// The page with the shared helper script in place of its first marker.
std::string ortakYerlestir(std::string_view sayfa, std::string_view ortak);

// The compiled-in page of the program (the kiosk for "zegor", else the label
// page), with the helper script in place.
std::string sayfa(const uygulama& kayit);

// yerelPencere with a page text of the caller's (the marker not yet replaced).
void pencereAc(const uygulama& kayit, const std::string& baslik, const std::string& sayfaMetni);

// Script evaluated in the page before the window goes: writes the page's pending
// delayed writes, then tells the host it may close.
std::string bosaltmaBetigi();

// How long the window waits for the page to say it may close.
inline constexpr int kapanisBeklemeMs = 3000;
// How long the kiosk waits before it goes full screen.
inline constexpr int tamEkranBeklemeMs = 900;

}  // namespace yerel
