// Window placement remembered per key, full screen, dark title bar, window icon.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "platform/platform.h"

using platform::HWND;

std::string yerlesimDosyasi(const std::string& anahtar);

// The five values of a placement file, or nothing when the text is not exactly a
// JSON array of five signed 32-bit integers.
std::optional<std::array<int32_t, 5>> yerlesimCoz(const std::string& metin);

// The placement hook: restores the remembered placement and shows the window.
std::function<bool(HWND)> yerlesimYukle(const std::string& anahtar);

// The watcher: every 3 seconds writes the placement when it has changed.
void yerlesimIzle(const std::string& anahtar, HWND pencere, std::stop_token dur);

// Toggles borderless full screen; true when the window is now in full screen.
bool tamEkranDegistir(HWND pencere);
bool tamEkranda();

void koyuBaslik(HWND pencere);
void simgeAta(HWND pencere, const std::string& anahtar);

