// The one window of the process: an application, the launcher or a local program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"

class WebView;

// The caller's own preparation: more host functions, scripts, page text.
using PencereKurulumu = std::function<void(WebView& w, platform::HWND pencere)>;

// Returns when the window has closed.
void pencere(const std::string& anahtar, const std::string& adres, const std::string& baslik, unsigned genislik,
             unsigned yukseklik, bool tamBoyutBasla, PencereKurulumu kurulum);

// The window title for a page title, by the title rule.
std::string baslikKurali(const std::string& pencereBasligi, const std::string& sayfaBasligi);

// Opens a web, mail or telephone address with the user's default handler;
// anything else is left alone.
void znDisAc(const std::string& adres);

// The page behaviour script with the vendor's domain in place.
std::string davranisBetigi();
