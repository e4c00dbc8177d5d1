#include "temel/sikistirma.h"

#include <array>
#include <cstdint>

namespace sikistirma {
namespace {

// Reads the stream's bits, least significant first, a byte at a time so that nothing
// past the data is ever touched; reading past its end marks the stream damaged.
class Bitler {
 public:
  explicit Bitler(std::string_view v) : veri_(v) {}

  uint32_t al(int n) {
    while (sayi_ < n) {
      if (konum_ == veri_.size()) {
        bozuk = true;
        return 0;
      }
      tampon_ |= uint32_t(static_cast<unsigned char>(veri_[konum_++])) << sayi_;
      sayi_ += 8;
    }
    uint32_t d = tampon_ & ((uint32_t(1) << n) - 1);
    tampon_ >>= n;
    sayi_ -= n;
    return d;
  }

  // To the next whole byte, as a stored block begins there.
  void baytaHizala() {
    tampon_ >>= sayi_ % 8;
    sayi_ -= sayi_ % 8;
  }

  // Every byte read, and what is left of the last one only the padding after the end.
  bool bitti() const { return konum_ == veri_.size() && sayi_ < 8; }

  bool bozuk = false;

 private:
  std::string_view veri_;
  size_t konum_ = 0;
  uint32_t tampon_ = 0;
  int sayi_ = 0;
};

constexpr int EN_UZUN = 15;

// A canonical Huffman code by its lengths: how many codes of each length, and the
// symbols in code order. Codes of one length are consecutive numbers, so a code is
// found by counting, one bit at a time.
struct Kod {
  std::array<uint16_t, EN_UZUN + 1> sayi{};
  std::array<uint16_t, 320> sembol{};
  bool gecerli = false;

  Kod(const uint8_t* uzunluk, int n) {
    for (int s = 0; s < n; ++s) ++sayi[uzunluk[s]];
    sayi[0] = 0;
    int bos = 1;  // codes still free at the current length: more lengths than room is no code
    for (int u = 1; u <= EN_UZUN; ++u) {
      bos = bos * 2 - sayi[u];
      if (bos < 0) return;
    }
    std::array<uint16_t, EN_UZUN + 2> ilk{};
    for (int u = 1; u <= EN_UZUN; ++u) ilk[u + 1] = ilk[u] + sayi[u];
    for (int s = 0; s < n; ++s)
      if (uzunluk[s]) sembol[ilk[uzunluk[s]]++] = uint16_t(s);
    gecerli = true;
  }

  // The next symbol, or -1 for a code that is not one of this code's.
  int coz(Bitler& b) const {
    int kod = 0, ilk = 0, sira = 0;
    for (int u = 1; u <= EN_UZUN; ++u) {
      kod |= int(b.al(1));
      if (b.bozuk) return -1;
      int n = sayi[u];
      if (kod - ilk < n) return sembol[sira + kod - ilk];
      sira += n;
      ilk = (ilk + n) << 1;
      kod <<= 1;
    }
    return -1;
  }
};

constexpr uint16_t UZUNLUK_TABANI[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t UZUNLUK_EKI[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t UZAKLIK_TABANI[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                         33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t UZAKLIK_EKI[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// One block's symbols into the output, up to its end-of-block symbol.
bool blokAc(Bitler& b, const Kod& harfler, const Kod& uzakliklar, std::string& cikti, size_t boyut) {
  for (;;) {
    int s = harfler.coz(b);
    if (s < 0) return false;
    if (s < 256) {
      if (cikti.size() == boyut) return false;
      cikti.push_back(char(s));
      continue;
    }
    if (s == 256) return true;
    s -= 257;
    if (s >= 29) return false;
    size_t uzunluk = UZUNLUK_TABANI[s] + b.al(UZUNLUK_EKI[s]);
    int d = uzakliklar.coz(b);
    if (d < 0 || d >= 30) return false;
    size_t uzaklik = UZAKLIK_TABANI[d] + b.al(UZAKLIK_EKI[d]);
    if (b.bozuk || uzaklik > cikti.size() || uzunluk > boyut - cikti.size()) return false;
    // Byte by byte: the copy may overlap what it writes.
    size_t kaynak = cikti.size() - uzaklik;
    for (size_t i = 0; i < uzunluk; ++i) cikti.push_back(cikti[kaynak + i]);
  }
}

bool sabitBlok(Bitler& b, std::string& cikti, size_t boyut) {
  static const Kod harfler = [] {
    uint8_t u[288];
    for (int s = 0; s < 288; ++s) u[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    return Kod(u, 288);
  }();
  static const Kod uzakliklar = [] {
    uint8_t u[30];
    for (auto& x : u) x = 5;
    return Kod(u, 30);
  }();
  return blokAc(b, harfler, uzakliklar, cikti, boyut);
}

bool degiskenBlok(Bitler& b, std::string& cikti, size_t boyut) {
  int harfSayisi = int(b.al(5)) + 257, uzaklikSayisi = int(b.al(5)) + 1, uzunlukSayisi = int(b.al(4)) + 4;
  if (b.bozuk || harfSayisi > 286 || uzaklikSayisi > 30) return false;
  static constexpr uint8_t SIRA[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  uint8_t uzunluk[320] = {};
  for (int i = 0; i < uzunlukSayisi; ++i) uzunluk[SIRA[i]] = uint8_t(b.al(3));
  Kod uzunlukKodu(uzunluk, 19);
  if (b.bozuk || !uzunlukKodu.gecerli) return false;
  int n = 0, toplam = harfSayisi + uzaklikSayisi;
  while (n < toplam) {
    int s = uzunlukKodu.coz(b);
    if (s < 0) return false;
    if (s < 16) {
      uzunluk[n++] = uint8_t(s);
      continue;
    }
    uint8_t deger = 0;
    int tekrar;
    if (s == 16) {
      if (n == 0) return false;
      deger = uzunluk[n - 1];
      tekrar = 3 + int(b.al(2));
    } else if (s == 17) {
      tekrar = 3 + int(b.al(3));
    } else {
      tekrar = 11 + int(b.al(7));
    }
    if (b.bozuk || n + tekrar > toplam) return false;
    while (tekrar--) uzunluk[n++] = deger;
  }
  if (uzunluk[256] == 0) return false;  // a block must be able to end
  Kod harfler(uzunluk, harfSayisi), uzakliklar(uzunluk + harfSayisi, uzaklikSayisi);
  if (!harfler.gecerli || !uzakliklar.gecerli) return false;
  return blokAc(b, harfler, uzakliklar, cikti, boyut);
}

bool saklanmisBlok(Bitler& b, std::string& cikti, size_t boyut) {
  b.baytaHizala();
  uint32_t uzunluk = b.al(16), tersi = b.al(16);
  if (b.bozuk || (uzunluk ^ 0xffff) != tersi || uzunluk > boyut - cikti.size()) return false;
  for (uint32_t i = 0; i < uzunluk; ++i) cikti.push_back(char(b.al(8)));
  return !b.bozuk;
}

}  // namespace

std::optional<std::string> ac(std::string_view veri, size_t boyut) {
  Bitler b(veri);
  std::string cikti;
  cikti.reserve(boyut);
  for (bool son = false; !son;) {
    son = b.al(1) != 0;
    uint32_t tur = b.al(2);
    if (b.bozuk) return std::nullopt;
    bool iyi = tur == 0   ? saklanmisBlok(b, cikti, boyut)
               : tur == 1 ? sabitBlok(b, cikti, boyut)
               : tur == 2 ? degiskenBlok(b, cikti, boyut)
                          : false;
    if (!iyi || b.bozuk) return std::nullopt;
  }
  if (cikti.size() != boyut || !b.bitti()) return std::nullopt;
  return cikti;
}

}  // namespace sikistirma
