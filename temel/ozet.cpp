/*
 * Computes SHA-256 in one call: ozetle sets the starting state, passes the whole 64-byte blocks
 * straight from the input, then one or two padded blocks from a local buffer, and writes the state
 * as hex. The state array h carries the result from block to block, so the blocks must go through
 * in order. blokla picks between the portable rounds and the processor's SHA instructions; both
 * take and leave h in the same form, so either can do any run of blocks.
 */
#include "temel/ozet.h"

#include <array>
#include <cstdint>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
// Needs cpuid.h and the target attribute, so it is limited to GCC and Clang on x86; elsewhere only
// the portable rounds are built.
#define OZET_SHA_KOMUTLARI 1
#endif

namespace ozet {

namespace {

// Used by both forms of the rounds; shaBloklari loads it four words at a time, so the order
// matters to both.
constexpr std::array<uint32_t, 64> K = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay between 1 and 31, as a shift by 32 is undefined.
constexpr uint32_t dondur(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void blok(std::array<uint32_t, 8>& h, const unsigned char* p) {
  uint32_t w[64];
  // The words are big-endian by definition; building them from bytes gives the same result on any
  // host.
  for (int i = 0; i < 16; ++i)
    w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
  for (int i = 16; i < 64; ++i) {
    uint32_t s0 = dondur(w[i - 15], 7) ^ dondur(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = dondur(w[i - 2], 17) ^ dondur(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
  for (int i = 0; i < 64; ++i) {
    uint32_t t1 = k + (dondur(e, 6) ^ dondur(e, 11) ^ dondur(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
    uint32_t t2 = (dondur(a, 2) ^ dondur(a, 13) ^ dondur(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    // Shifted from the last variable to the first, so that each old value is read before it is
    // overwritten.
    k = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
  h[5] += f;
  h[6] += g;
  h[7] += k;
}

// Blocks one after another.
void bloklar(std::array<uint32_t, 8>& h, const unsigned char* p, size_t adet) {
  for (size_t i = 0; i < adet; ++i) blok(h, p + 64 * i);
}

#ifdef OZET_SHA_KOMUTLARI
// The same with the processor's SHA instructions, about eight times as fast: a stored
// 12 MB list's version otherwise costs a noticeable part of every read and save.
__attribute__((target("sha,ssse3,sse4.1"))) void shaBloklari(std::array<uint32_t, 8>& h, const unsigned char* p,
                                                             size_t adet) {
  // Reverses the bytes within each 32-bit word, turning the big-endian message into native words.
  const __m128i sira = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  // The state as the instructions hold it: ABEF and CDGH.
  __m128i t = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[0])), 0xB1);
  __m128i durum1 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[4])), 0x1B);
  __m128i durum0 = _mm_alignr_epi8(t, durum1, 8);
  durum1 = _mm_blend_epi16(durum1, t, 0xF0);
  for (size_t b = 0; b < adet; ++b, p += 64) {
    // The state before the block, added back after its 64 rounds.
    const __m128i abef = durum0, cdgh = durum1;
    __m128i m[4];
    // Each pass does four rounds. m is a ring of the last 16 schedule words, and from the fifth
    // pass on the oldest four are replaced by the next four.
    for (int i = 0; i < 16; ++i) {
      if (i < 4) {
        m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), sira);
      } else {
        __m128i w = _mm_sha256msg1_epu32(m[i % 4], m[(i + 1) % 4]);
        // Adds the words seven places back: for words 16 to 19, words 9 to 12, which straddle two
        // registers.
        w = _mm_add_epi32(w, _mm_alignr_epi8(m[(i + 3) % 4], m[(i + 2) % 4], 4));
        m[i % 4] = _mm_sha256msg2_epu32(w, m[(i + 3) % 4]);
      }
      __m128i k = _mm_add_epi32(m[i % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&K[4 * i])));
      // Each instruction does two rounds with the two low words of k; the shuffle brings down the
      // other two. The register written becomes the new ABEF while the other serves as CDGH, so
      // after two calls the names fit again.
      durum1 = _mm_sha256rnds2_epu32(durum1, durum0, k);
      durum0 = _mm_sha256rnds2_epu32(durum0, durum1, _mm_shuffle_epi32(k, 0x0E));
    }
    durum0 = _mm_add_epi32(durum0, abef);
    durum1 = _mm_add_epi32(durum1, cdgh);
  }
  // Back to the order of h. t keeps the shuffled ABEF because both stored halves need a part of
  // it.
  t = _mm_shuffle_epi32(durum0, 0x1B);
  durum1 = _mm_shuffle_epi32(durum1, 0xB1);
  durum0 = _mm_blend_epi16(t, durum1, 0xF0);
  durum1 = _mm_alignr_epi8(durum1, t, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[0]), durum0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[4]), durum1);
}

// Checks each instruction set named in shaBloklari's target attribute, since running it without
// one of them would be an illegal instruction. Leaf 7 reports the SHA instructions in bit 29 of
// EBX.
bool shaKomutlariVar() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1)) return false;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 29));
}
#endif

void blokla(std::array<uint32_t, 8>& h, const unsigned char* p, size_t adet, bool komutlarla) {
#ifdef OZET_SHA_KOMUTLARI
  // The processor is asked once, on the first call.
  static const bool var = shaKomutlariVar();
  if (var && komutlarla) return shaBloklari(h, p, adet);
#endif
  bloklar(h, p, adet);
}

std::string ozetle(std::string_view veri, bool komutlarla) {
  std::array<uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  const auto* p = reinterpret_cast<const unsigned char*>(veri.data());
  // i is where the incomplete last block starts: 130 bytes give i = 128 and a rest of 2.
  size_t n = veri.size(), i = n / 64 * 64;
  blokla(h, p, n / 64, komutlarla);
  unsigned char son[128] = {};
  size_t kalan = n - i;
  std::memcpy(son, p + i, kalan);
  son[kalan] = 0x80;
  // The rest, the 0x80 byte and the 8-byte length must fit: 55 bytes left fill one block exactly,
  // 56 need a second. The zeros between come from the buffer's initialisation.
  size_t uzunluk = kalan + 1 + 8 <= 64 ? 64 : 128;
  uint64_t bit = uint64_t(n) * 8;
  // The length in bits goes last, big-endian, so the lowest byte lands at the very end.
  for (int j = 0; j < 8; ++j) son[uzunluk - 1 - j] = static_cast<unsigned char>(bit >> (8 * j));
  blokla(h, son, uzunluk / 64, komutlarla);
  static constexpr char hex[] = "0123456789abcdef";
  std::string s(64, '0');
  // The highest four bits of each word come first: b = 0 shifts by 28, b = 7 by 0.
  for (int j = 0; j < 8; ++j)
    for (int b = 0; b < 8; ++b) s[j * 8 + b] = hex[(h[j] >> (28 - 4 * b)) & 0xF];
  return s;
}

}  // namespace

std::string sha256(std::string_view veri) { return ozetle(veri, true); }

std::string sha256Tasinabilir(std::string_view veri) { return ozetle(veri, false); }

}  // namespace ozet
