// Documents between UTF-8 and UTF-16 as the engines' own decoder and encoder turn them:
// well-formed text both ways unchanged, every kind of malformed byte sequence to the
// replacement characters a browser's TextDecoder gives, lone surrogate halves to U+FFFD,
// and the block-at-a-time path the same as the character-at-a-time one wherever a
// character falls against a block's edge.
#include "temel/utf.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "temel/metin.h"

namespace {

std::u16string coz(const std::string& s) {
  std::u16string o(s.size(), u'\0');
  o.resize(utf::sekizdenOnAltiya(reinterpret_cast<const unsigned char*>(s.data()), s.size(), o.data()));
  return o;
}

std::string kodla(const std::u16string& s) {
  std::string o(utf::sekizBoyu(s.data(), s.size()), '\0');
  size_t n = utf::onAltidanSekize(s.data(), s.size(), reinterpret_cast<unsigned char*>(o.data()));
  EXPECT_EQ(n, o.size());
  return o;
}

TEST(Utf, KotuSekizBitlikYerineKonanlar) {
  // What TextDecoder gives (the WHATWG decoder: one U+FFFD a maximal part that cannot go on).
  struct Durum {
    std::string girdi;
    std::u16string beklenen;
  };
  const std::vector<Durum> durumlar = {
      {"a\x80"
       "b",
       u"a\uFFFDb"},                                      // a continuation byte alone
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // an overlong lead: each byte alone
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate half
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xE2\x82", u"\uFFFD"},                            // cut at the end: one for the part
      {"\xE2\x82"
       "x",
       u"\uFFFDx"},  // cut before a character: that one is read again
      {"\xF0\x9F\x98", u"\uFFFD"},
      {"\xFF\xFE", u"\uFFFD\uFFFD"},
      {"\xC3\xA7\xC5\x9F\xC4\xB1\xC4\xB0", u"çşıİ"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"", u""},
  };
  for (const auto& d : durumlar) EXPECT_EQ(coz(d.girdi), d.beklenen) << d.girdi;
}

TEST(Utf, YalnizVekilYarilariYerineKonanIleYazilir) {
  EXPECT_EQ(kodla(u"a\xD800"
                  "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(kodla(u"\xDC00"), "\xEF\xBF\xBD");
  EXPECT_EQ(kodla(std::u16string(u"x") + char16_t(0xD83D)), "x\xEF\xBF\xBD");  // cut at the end
  EXPECT_EQ(kodla(u"\U0001F600ç"), "\xF0\x9F\x98\x80\xC3\xA7");
}

// Random texts of every width against the character-at-a-time converters, with runs of
// ASCII so that characters fall on and across every place of a 16-byte block.
TEST(Utf, RastgeleMetinlerIkiYoldaAyni) {
  std::mt19937 r(34);
  const char32_t ornek[] = {U'a', U'{',      U'"',      U'ç',          U'ş',         U'İ',
                            U'€', U'\u0800', U'\uFFFD', U'\U0001F600', U'\U0010FFFF'};
  for (int tur = 0; tur < 400; ++tur) {
    std::u16string u;
    int uzunluk = r() % 200;
    for (int i = 0; i < uzunluk; ++i) {
      if (r() % 3) {
        u.append(r() % 40, u'x');
        continue;
      }
      char32_t c = ornek[r() % std::size(ornek)];
      if (c >= 0x10000) {
        u += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        u += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        u += static_cast<char16_t>(c);
      }
    }
    std::string s = kodla(u);
    ASSERT_EQ(s, metin::u8(u));
    ASSERT_EQ(coz(s), u);
  }
}

TEST(Utf, BuyukBelgeBaytiBaytinaGeriDoner) {
  std::string s;
  for (int i = 0; i < 50000; ++i)
    s +=
        "{\"id\":\"k" + std::to_string(i) + "\",\"ad\":\"Şeker çay İçecek " + std::to_string(i) + "\",\"fiyat\":12.5},";
  std::u16string u = coz(s);
  EXPECT_EQ(u, *metin::u16(s));
  EXPECT_EQ(kodla(u), s);
}

}  // namespace
