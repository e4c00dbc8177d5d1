#include "temel/utf.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace utf {

namespace {

constexpr char16_t YEDEK = 0xFFFD;

// ASCII bytes at the start of `k`, widened into `h`, 16 at a time: how many were.
// `h` has room for `n` units, so a whole block is always stored, the first non-ASCII
// byte's place and after written again by the caller.
inline size_t asciiBytes(const unsigned char* k, size_t n, char16_t* h) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i sifir = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h + i), _mm_unpacklo_epi8(v, sifir));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h + i + 8), _mm_unpackhi_epi8(v, sifir));
    if (int m = _mm_movemask_epi8(v)) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(m)));
  }
#endif
  for (; i < n && k[i] < 0x80; ++i) h[i] = k[i];
  return i;
}

// ASCII units at the start of `k`, narrowed into `h` (when given), 16 at a time: how
// many were. `h` has room for a whole block wherever the text goes on past it.
inline size_t asciiBirimler(const char16_t* k, size_t n, unsigned char* h) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i ust = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i sifir = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + i + 8));
    // A unit is ASCII when its top nine bits are clear: one mask bit a unit, from its pair of bytes.
    __m128i ascii =
        _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(a, ust), sifir), _mm_cmpeq_epi16(_mm_and_si128(b, ust), sifir));
    unsigned m = static_cast<unsigned>(_mm_movemask_epi8(ascii)) ^ 0xFFFFu;
    if (m) {
      size_t kac = static_cast<size_t>(__builtin_ctz(m));
      if (h)
        for (size_t j = 0; j < kac; ++j) h[i + j] = static_cast<unsigned char>(k[i + j]);
      return i + kac;
    }
    if (h) _mm_storeu_si128(reinterpret_cast<__m128i*>(h + i), _mm_packus_epi16(a, b));
  }
#endif
  for (; i < n && k[i] < 0x80; ++i)
    if (h) h[i] = static_cast<unsigned char>(k[i]);
  return i;
}

}  // namespace

size_t sekizdenOnAltiya(const unsigned char* k, size_t n, char16_t* h) {
  size_t i = 0, j = 0;
  while (i < n) {
    size_t a = asciiBytes(k + i, n - i, h + j);
    i += a;
    j += a;
    if (i >= n) break;
    unsigned char b = k[i];
    // The two-byte form first: the letters of Turkish and of every Latin script.
    if (b >= 0xC2 && b <= 0xDF && i + 1 < n && (k[i + 1] & 0xC0) == 0x80) {
      h[j++] = static_cast<char16_t>(((b & 0x1F) << 6) | (k[i + 1] & 0x3F));
      i += 2;
      continue;
    }
    // The WHATWG decoder: the lead byte fixes how many follow and the range of the
    // first of them; a byte out of range ends the character (U+FFFD) and is read again.
    int gerek;
    uint32_t c;
    unsigned char alt = 0x80, ust = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      gerek = 1;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      gerek = 2;
      c = b & 0x0F;
      if (b == 0xE0) alt = 0xA0;
      if (b == 0xED) ust = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      gerek = 3;
      c = b & 0x07;
      if (b == 0xF0) alt = 0x90;
      if (b == 0xF4) ust = 0x8F;
    } else {
      h[j++] = YEDEK;
      ++i;
      continue;
    }
    ++i;
    int goruldu = 0;
    bool kesik = false;
    while (goruldu < gerek) {
      if (i >= n || k[i] < alt || k[i] > ust) {
        kesik = true;
        break;
      }
      c = (c << 6) | (k[i] & 0x3F);
      alt = 0x80;
      ust = 0xBF;
      ++i;
      ++goruldu;
    }
    if (kesik) {
      h[j++] = YEDEK;
      continue;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      h[j++] = static_cast<char16_t>(0xD800 + (c >> 10));
      h[j++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      h[j++] = static_cast<char16_t>(c);
    }
  }
  return j;
}

size_t sekizBoyu(const char16_t* k, size_t n) {
  size_t i = 0, boy = 0;
  while (i < n) {
    size_t a = asciiBirimler(k + i, n - i, nullptr);
    i += a;
    boy += a;
    if (i >= n) break;
    char16_t c = k[i++];
    if (c < 0x80)
      boy += 1;
    else if (c < 0x800)
      boy += 2;
    else if (c >= 0xD800 && c <= 0xDBFF && i < n && k[i] >= 0xDC00 && k[i] <= 0xDFFF) {
      boy += 4;
      ++i;
    } else
      boy += 3;  // the rest of the plane, and U+FFFD for a lone half
  }
  return boy;
}

size_t onAltidanSekize(const char16_t* k, size_t n, unsigned char* h) {
  size_t i = 0, j = 0;
  while (i < n) {
    size_t a = asciiBirimler(k + i, n - i, h + j);
    i += a;
    j += a;
    if (i >= n) break;
    uint32_t c = k[i++];
    if (c < 0x80) {
      h[j++] = static_cast<unsigned char>(c);
      continue;
    }
    if (c < 0x800) {
      h[j++] = static_cast<unsigned char>(0xC0 | (c >> 6));
      h[j++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i < n && k[i] >= 0xDC00 && k[i] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (k[i++] - 0xDC00);
      h[j++] = static_cast<unsigned char>(0xF0 | (c >> 18));
      h[j++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
      h[j++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      h[j++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) c = YEDEK;
    h[j++] = static_cast<unsigned char>(0xE0 | (c >> 12));
    h[j++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    h[j++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
  }
  return j;
}

}  // namespace utf
