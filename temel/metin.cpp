/*
 * Converts text between UTF-8 and UTF-16 and compares, trims, shortens and escapes it. The
 * functions that must see whole UTF-8 characters walk their input with coz, which moves on by at
 * least one byte at each call, so their loops end even on broken text; ekle is its counterpart and
 * writes the UTF-8 for u8. html and yalnizVekilleriOnar compare single bytes instead, which works
 * because no byte of a multi-byte UTF-8 character is below 0x80. The mutex in gunluk is the only
 * state kept between calls.
 */
#include "temel/metin.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace metin {

namespace {

constexpr char32_t YEDEK = 0xFFFD;

// Decodes one code point at s[i], advancing i; invalid sequences give U+FFFD and
// consume one byte.
char32_t coz(std::string_view s, size_t& i) {
  // Where char is signed, a byte from 0x80 up would be negative without the cast and pass the
  // ASCII test.
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int n = 0;
  char32_t c = 0;
  if ((b & 0xE0) == 0xC0) {
    n = 1;
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    n = 2;
    c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    n = 3;
    c = b & 0x07;
  } else {
    ++i;
    return YEDEK;
  }
  // The last continuation byte is s[i + n], so that index must lie inside the text: a two-byte
  // lead as the final byte has n = 1 and ends here.
  if (i + n >= s.size()) {
    ++i;
    return YEDEK;
  }
  for (int k = 1; k <= n; ++k) {
    auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) {
      ++i;
      return YEDEK;
    }
    c = (c << 6) | (d & 0x3F);
  }
  // The smallest value each length may carry, indexed by the number of continuation bytes. An
  // overlong form falls below it: C0 80 decodes to 0, under 0x80, and gives U+FFFD instead of a
  // NUL.
  static constexpr char32_t enAz[] = {0, 0x80, 0x800, 0x10000};
  if (c < enAz[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return YEDEK;
  }
  i += n + 1;
  return c;
}

// Does not check for surrogates or values above 0x10FFFF; u8 replaces lone halves before it calls.
void ekle(std::string& o, char32_t c) {
  if (c < 0x80) {
    o += static_cast<char>(c);
  } else if (c < 0x800) {
    o += static_cast<char>(0xC0 | (c >> 6));
    o += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    o += static_cast<char>(0xE0 | (c >> 12));
    o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    o += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    o += static_cast<char>(0xF0 | (c >> 18));
    o += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    o += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Simple case folding to lower case for the scripts a path or name is likely to
// use. Dotted İ and dotless ı fold only to themselves, as in simple folding.
char32_t katla(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c == 0x212A) return 'k';   // Kelvin sign
  if (c == 0x212B) return 0xE5;  // Angstrom sign
  if (c == 0x17F) return 's';    // long s
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
    // Capitals are odd in these two ranges and even in the rest of the block: 0x141 folds to
    // 0x142, but 0x11E to 0x11F.
    bool ciftCift = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (ciftCift) return (c % 2 == 1) ? c + 1 : c;
    // Its small letter lies outside this block; the even rule below would give 0x179.
    if (c == 0x178) return 0xFF;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c == 0x3C2) return 0x3C3;  // final sigma
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

}  // namespace

std::optional<std::u16string> u16(std::string_view s) {
  std::u16string o;
  // Enough for the whole result, as no sequence gives more units than it has bytes.
  o.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t c = coz(s, i);
    if (c == 0) return std::nullopt;
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
      // DE00.
      c -= 0x10000;
      o += static_cast<char16_t>(0xD800 + (c >> 10));
      o += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      o += static_cast<char16_t>(c);
    }
  }
  return o;
}

std::string u8(std::u16string_view s) {
  std::string o;
  o.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // A high half at the very end fails the size test before s[i + 1] is read, and is then treated
    // as a lone half.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = YEDEK;
    }
    ekle(o, c);
  }
  return o;
}

std::string kucukHarf(std::string_view s) {
  std::string o;
  o.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t bas = i;
    char32_t c = coz(s, i);
    if (c >= 'A' && c <= 'Z') {
      o += static_cast<char>(c + 32);
    } else if (c == 0x212A) {
      o += 'k';
    } else {
      // Copies the source bytes rather than the decoded value, so invalid bytes pass through
      // unchanged.
      o.append(s.substr(bas, i - bas));
    }
  }
  return o;
}

bool harfDuyarsizEsit(std::string_view a, std::string_view b) {
  // Each text has its own index because equal characters can differ in length: "k" is one byte,
  // the Kelvin sign three.
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (katla(coz(a, i)) != katla(coz(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

std::string_view kirp(std::string_view s) {
  auto bosluk = [](char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
  };
  size_t bas = 0;
  while (bas < s.size()) {
    size_t i = bas;
    if (!bosluk(coz(s, i))) break;
    bas = i;
  }
  size_t son = s.size();
  while (son > bas) {
    // Step back to the start of the last code point.
    size_t k = son - 1;
    while (k > bas && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80 && son - k < 4) --k;
    size_t i = k;
    char32_t c = coz(s, i);
    // The decoded character must end exactly at the current end; otherwise the tail is a broken
    // sequence, which is kept.
    if (i != son || !bosluk(c)) break;
    son = k;
  }
  return s.substr(bas, son - bas);
}

std::string kisalt(std::string_view s, size_t enCok) {
  if (s.size() <= enCok) return std::string(s);
  // The cut at n is valid when s[n] starts a character. With a limit of 5, "abcdé" has six bytes
  // and s[5] is the second byte of é, so n drops to 4. The ellipsis comes on top of the limit.
  size_t n = enCok;
  // Back to the start of the character that the cut would split.
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return std::string(s.substr(0, n)) + "…";
}

std::string html(std::string_view s) {
  std::string o;
  o.reserve(s.size());
  // A single pass over the input, so the & of a reference just written is not escaped again.
  for (char c : s) {
    switch (c) {
      case '&':
        o += "&amp;";
        break;
      case '<':
        o += "&lt;";
        break;
      case '>':
        o += "&gt;";
        break;
      case '"':
        o += "&quot;";
        break;
      case '\'':
        o += "&#39;";
        break;
      default:
        o += c;
    }
  }
  return o;
}

int onaltilikDeger(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

namespace {
// The code unit of a \uXXXX escape at s[i], or -1 when there is none.
long kacisBirimi(std::string_view s, size_t i) {
  // The length test comes first, so a caller may pass an index at or past the end and get -1.
  if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return -1;
  long c = 0;
  for (size_t k = i + 2; k < i + 6; ++k) {
    int d = onaltilikDeger(s[k]);
    if (d < 0) return -1;
    c = c * 16 + d;
  }
  return c;
}
}  // namespace

std::optional<std::string> yalnizVekilleriOnar(std::string_view json) {
  std::optional<std::string> o;
  size_t i = 0;
  while (i < json.size()) {
    if (json[i] != '\\') {
      ++i;
      continue;
    }
    long c = kacisBirimi(json, i);
    if (c < 0) {  // any other escape: the backslash and the character it escapes
      i += 2;
      continue;
    }
    bool yuksek = c >= 0xD800 && c <= 0xDBFF, dusuk = c >= 0xDC00 && c <= 0xDFFF;
    if (yuksek) {
      long d = kacisBirimi(json, i + 6);
      if (d >= 0xDC00 && d <= 0xDFFF) {  // a whole pair
        i += 12;
        continue;
      }
    }
    if (yuksek || dusuk) {
      // The copy is made at the first repair. Old and new escapes are both six characters long, so
      // an index into json stays right for the copy.
      if (!o) o.emplace(json);
      o->replace(i, 6, "\\ufffd");
    }
    i += 6;
  }
  return o;
}

void gunluk(std::string_view satir) {
  static std::mutex m;
  std::time_t t = std::time(nullptr);
  std::tm yerelZaman{};
#ifdef _WIN32
  localtime_s(&yerelZaman, &t);
#else
  localtime_r(&t, &yerelZaman);
#endif
  char on[32];
  std::strftime(on, sizeof on, "%Y/%m/%d %H:%M:%S ", &yerelZaman);
  // Held through the write and the flush, so lines from several threads do not mix.
  std::lock_guard<std::mutex> kilit(m);
  std::string s = on;
  s.append(satir);
  s += '\n';
  std::fwrite(s.data(), 1, s.size(), stderr);
  std::fflush(stderr);
}

}  // namespace metin
