// What the files of the GTK backend share among themselves; no one else includes it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gtk/gtk_platform.h"
#include "temel/metin.h"

namespace gtkarka {

// Completions of the browser's creation travel through the message queue, as
// WebView2 delivers them while the UI thread dispatches messages. The numbers lie
// in the range Windows keeps for registered messages, clear of WM_APP.
constexpr uint32_t ORTAM_TAMAM = 0xC001;
constexpr uint32_t DENETCI_TAMAM = 0xC002;

constexpr uint32_t E_FAIL = 0x80004005;

inline std::string u8(const char16_t* s) { return s ? metin::u8(s) : std::string(); }

// "FF0B1120": alpha first, then red, green and blue; what WebView2 reads from its
// environment variable. Anything else keeps the brand background.
GdkRGBA arkaPlanRengi(const char* metin);

// The print glue (baski.cpp) the browser installs with its other scripts.
extern const char* const YAZDIRMA_KOPRUSU;
std::string yazdirmaDinleyicisi();
extern const char* const BASKI_STILI;

}  // namespace gtkarka
