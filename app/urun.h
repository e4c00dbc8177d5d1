// The product's own marks, the same wherever they show: the suite's title, its
// version, its brand colour and the one browser permission its pages are given.
#pragma once

#include <cstdint>
#include <string_view>

namespace urun {

inline constexpr std::string_view baslik = "ZENİRA Masaüstü";
inline constexpr std::string_view surum = "1.1.0";

// The dark blue behind every page before it paints and in the title bar, 0xRRGGBB.
inline constexpr uint32_t markaRengi = 0x0B1120;
// The same as a Windows COLORREF (0x00BBGGRR).
inline constexpr uint32_t markaRengiColorref =
    ((markaRengi & 0xFF) << 16) | (markaRengi & 0xFF00) | ((markaRengi >> 16) & 0xFF);

}  // namespace urun

// The permission a window's own pages are granted: reading the clipboard
// (WebView2's permission kind for it).
inline constexpr int PERMISSION_CLIPBOARD_READ = 6;
