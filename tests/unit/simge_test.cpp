/*
 * Parses the embedded icon files byte by byte instead of trusting their names. Both tests walk the
 * keys of the two catalogue lists, fetch simge/<key>.ico or .png and read the headers through the
 * little-endian and big-endian helpers. pngBaslik serves both, because the images inside an ICO
 * must be PNGs here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/katalog.h"
#include "temel/gomulu.h"

namespace {

// The casts stop a byte above 0x7F from being sign-extended where char is signed. Nothing checks
// the range, so the caller makes sure that i + 1 lies inside s.
uint32_t le16(std::string_view s, size_t i) {
  return static_cast<unsigned char>(s[i]) | static_cast<unsigned char>(s[i + 1]) << 8;
}
uint32_t le32(std::string_view s, size_t i) { return le16(s, i) | le16(s, i + 2) << 16; }
// PNG numbers have their high byte first: 00 00 01 00 gives 256.
uint32_t be32(std::string_view s, size_t i) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(s[i + k]);
  return v;
}

const std::string_view PNG_IMZA("\x89PNG\r\n\x1a\n", 8);

// Width, height, bit depth and colour type of a PNG.
struct PngBaslik {
  uint32_t g, y;
  int derinlik, renk;
};
// The 33 bytes are the 8-byte signature and the 25-byte IHDR chunk, whose data starts at 16, after
// its length and type.
PngBaslik pngBaslik(std::string_view p) {
  EXPECT_GE(p.size(), 33u);
  EXPECT_EQ(p.substr(0, 8), PNG_IMZA);
  EXPECT_EQ(p.substr(12, 4), "IHDR");
  return {be32(p, 16), be32(p, 20), static_cast<unsigned char>(p[24]), static_cast<unsigned char>(p[25])};
}

std::vector<std::string_view> anahtarlar() {
  std::vector<std::string_view> a;
  for (auto& s : katalog::uygulamalar) a.push_back(s.Anahtar);
  for (auto& s : katalog::programlar) a.push_back(s.Anahtar);
  return a;
}

TEST(Simge, HerAnahtarinYediGoruntuluIcoDosyasi) {
  const uint32_t boylar[] = {16, 24, 32, 48, 64, 128, 256};
  for (auto anahtar : anahtarlar()) {
    SCOPED_TRACE(std::string(anahtar));
    auto ico = gomulu::dosya("simge/" + std::string(anahtar) + ".ico");
    ASSERT_TRUE(ico.has_value());
    std::string_view d = *ico;
    // A 6-byte header and seven 16-byte entries make 118 bytes, which the reads below rely on.
    ASSERT_GE(d.size(), 6u + 7 * 16);
    EXPECT_EQ(le16(d, 0), 0u);
    EXPECT_EQ(le16(d, 2), 1u);  // icon
    ASSERT_EQ(le16(d, 4), 7u);
    for (int i = 0; i < 7; ++i) {
      size_t e = 6 + 16 * i;
      uint32_t boy = boylar[i];
      // A size has one byte in the entry, so 256 is stored as 0.
      EXPECT_EQ(static_cast<unsigned char>(d[e]), boy == 256 ? 0 : boy);
      EXPECT_EQ(static_cast<unsigned char>(d[e + 1]), boy == 256 ? 0 : boy);
      EXPECT_EQ(le16(d, e + 4), 1u);   // planes
      EXPECT_EQ(le16(d, e + 6), 32u);  // bits per pixel
      uint32_t uzunluk = le32(d, e + 8), konum = le32(d, e + 12);
      // Widened before adding, so that two large 32-bit values do not wrap around and pass.
      ASSERT_LE(static_cast<size_t>(konum) + uzunluk, d.size());
      auto b = pngBaslik(d.substr(konum, uzunluk));
      EXPECT_EQ(b.g, boy);
      EXPECT_EQ(b.y, boy);
      EXPECT_EQ(b.derinlik, 8);
      EXPECT_EQ(b.renk, 6);  // RGBA
    }
  }
}

TEST(Simge, HerAnahtarinKartResmi) {
  for (auto anahtar : anahtarlar()) {
    auto png = gomulu::dosya("simge/" + std::string(anahtar) + ".png");
    ASSERT_TRUE(png.has_value()) << anahtar;
    auto b = pngBaslik(*png);
    EXPECT_EQ(b.g, 96u);
    EXPECT_EQ(b.y, 96u);
    EXPECT_EQ(b.derinlik, 8);
    EXPECT_EQ(b.renk, 6);
  }
  // The launcher's key has no icon of its own.
  EXPECT_FALSE(gomulu::dosya("simge/baslatici.ico").has_value());
  // The total also catches a file that belongs to no key.
  EXPECT_EQ(gomulu::liste("simge").size(), 26u);
}

}  // namespace
