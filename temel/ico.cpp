#include "temel/ico.h"

#include <cstdint>

namespace ico {

namespace {

uint32_t le16(std::string_view v, size_t i) {
  return static_cast<uint8_t>(v[i]) | static_cast<uint32_t>(static_cast<uint8_t>(v[i + 1])) << 8;
}
uint32_t le32(std::string_view v, size_t i) { return le16(v, i) | le16(v, i + 2) << 16; }
uint32_t be32(std::string_view v, size_t i) {
  uint32_t s = 0;
  for (size_t k = 0; k < 4; ++k) s = s << 8 | static_cast<uint8_t>(v[i + k]);
  return s;
}

constexpr std::string_view PNG_IMZASI("\x89PNG\r\n\x1a\n", 8);

}  // namespace

std::vector<Resim> pngResimleri(std::string_view v) {
  std::vector<Resim> s;
  // ICONDIR: reserved 0, type 1 (icon), the number of images; then 16 bytes an image.
  if (v.size() < 6 || le16(v, 0) != 0 || le16(v, 2) != 1) return s;
  size_t adet = le16(v, 4);
  if (v.size() < 6 + 16 * adet) return s;
  for (size_t i = 0; i < adet; ++i) {
    size_t g = 6 + 16 * i;
    size_t uzunluk = le32(v, g + 8), yer = le32(v, g + 12);
    if (yer > v.size() || uzunluk > v.size() - yer) continue;
    std::string_view png = v.substr(yer, uzunluk);
    // The signature, then the IHDR chunk: length 13, its type, width and height.
    if (png.size() < 24 || png.substr(0, 8) != PNG_IMZASI || png.substr(12, 4) != "IHDR") continue;
    uint32_t en = be32(png, 16), boy = be32(png, 20);
    if (en != boy || en == 0 || en > 4096) continue;
    s.push_back({static_cast<int>(en), png});
  }
  return s;
}

}  // namespace ico
