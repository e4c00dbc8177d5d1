/*
 * Encodes bytes as Base64 in one pass: three bytes fill a 24-bit value, read out as four 6-bit
 * letters, and a shorter tail is padded.
 */
#include "temel/base64.h"

std::string base64(std::string_view veri) {
  static constexpr char abc[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string o;
  o.reserve((veri.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= veri.size(); i += 3) {
    uint32_t v = static_cast<unsigned char>(veri[i]) << 16 | static_cast<unsigned char>(veri[i + 1]) << 8 |
                 static_cast<unsigned char>(veri[i + 2]);
    o += abc[v >> 18];
    o += abc[(v >> 12) & 63];
    o += abc[(v >> 6) & 63];
    o += abc[v & 63];
  }
  if (size_t kalan = veri.size() - i) {
    // One byte left gives two letters and "==", two give three letters and "=": "Ma" becomes
    // "TWE=".
    uint32_t v = static_cast<unsigned char>(veri[i]) << 16;
    if (kalan == 2) v |= static_cast<unsigned char>(veri[i + 1]) << 8;
    o += abc[v >> 18];
    o += abc[(v >> 12) & 63];
    o += kalan == 2 ? abc[(v >> 6) & 63] : '=';
    o += '=';
  }
  return o;
}
