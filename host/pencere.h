// The one window of the process: an application, the launcher or a local program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class WebView;

// The caller's own preparation: more host functions, scripts, page text.
using PencereKurulumu = std::function<void(WebView& w, uintptr_t pencere)>;

// Returns when the window has closed.
void pencere(const std::string& anahtar, const std::string& adres, const std::string& baslik, unsigned genislik,
             unsigned yukseklik, bool tamBoyutBasla, PencereKurulumu kurulum);
