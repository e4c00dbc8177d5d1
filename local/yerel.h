// The window of a local program (label printer, price-check kiosk) and its
// document store in the data folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "app/katalog.h"
#include "host/kopru.h"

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

// ---- Conditional writes of shared documents ----

// The version of a stored text: its length in bytes and its SHA-256. A missing
// document reads as the empty text and has the empty text's version.
std::string belgeSurumu(std::string_view metin);

struct SurumluBelge {
  std::string metin;  // as veriOku gives it
  std::string surum;  // the version of exactly that text; empty for a refused name
};
SurumluBelge veriOkuSurumlu(const std::string& ad);

enum class YazimDurumu { yazildi, cakisma, hata };
struct KosulluYazim {
  YazimDurumu durum = YazimDurumu::hata;
  // yazildi: the version now stored (the new text's); cakisma: the version stored
  // instead of the one the write was based on; hata: empty.
  std::string surum;
};

// Replaces the document only if it still holds the text of version `taban`, deciding
// and replacing under a lock that every writer of the document takes, in any process.
// A write based on an older read answers cakisma and changes nothing.
KosulluYazim veriYazKosullu(const std::string& ad, const std::string& metin, const std::string& taban);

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

// The lock file every writer of the document takes: beside the data folder, so the
// folder itself holds only documents, their backups and writes under way.
std::string kilitYolu(const std::string& ad);

// Removes what writes of the document left when their process was killed: its
// temporary files (`<ad>.json.<pid>-<n>.tmp`) and the backup links beside them
// (`….tmp.yedek`), when the process named is no longer running. Answers how many went.
int artiklariTemizle(const std::string& ad);

// The documents' body route: GET ?ad=<name> answers the text with its version in the
// Zn-Surum header; POST ?ad=<name> stores the body, conditionally when &taban=<version>
// is given, and answers {"durum", "surum"} as znVeriYazSurumlu does (a plain write:
// "yazildi" or "hata"). The texts are those of znVeri, znVeriSurumlu, znVeriYaz and
// znVeriYazSurumlu, which stay for pages that cannot reach the body address.
platform::GovdeYaniti belgeIstegi(kopru::GovdeCagrisi& c);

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
