// Opening DEFLATE data: streams zlib makes with each kind of block open to the bytes
// they were made of; damaged, short and over-long streams open to nothing; and every
// embedded file opens to the file the build took.
#include "temel/sikistirma.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "temel/gomulu.h"

namespace {

std::string sikistir(const std::string& veri, int duzey, int strateji) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, duzey, Z_DEFLATED, -15, 9, strateji), Z_OK);
  std::string cikti;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(veri.data()));
  z.avail_in = static_cast<uInt>(veri.size());
  int r;
  do {  // stored blocks can come out longer than the bound zlib gives
    cikti.resize(cikti.size() + 4096 + veri.size());
    z.next_out = reinterpret_cast<Bytef*>(cikti.data() + z.total_out);
    z.avail_out = static_cast<uInt>(cikti.size() - z.total_out);
    r = deflate(&z, Z_FINISH);
  } while (r == Z_OK || r == Z_BUF_ERROR);
  EXPECT_EQ(r, Z_STREAM_END);
  cikti.resize(z.total_out);
  deflateEnd(&z);
  return cikti;
}

// Page-like text (long repeats far apart), noise, a byte run, and nothing.
std::vector<std::string> ornekler() {
  std::mt19937 r(7);
  std::string metin, gurultu, tekrar(70000, 'a');
  for (int i = 0; i < 4000; ++i) metin += "<div class=\"et\">Ürün " + std::to_string(r() % 5000) + " ₺12,90</div>\n";
  for (int i = 0; i < 50000; ++i) gurultu.push_back(char(r()));
  return {metin, gurultu, tekrar, "x", ""};
}

TEST(Sikistirma, HerBlokTuruAcilir) {
  // Level 0 writes stored blocks, Z_FIXED fixed codes, the default dynamic ones; noise
  // at level 9 ends up stored, the run of one byte as overlapping copies.
  const std::pair<int, int> turler[] = {
      {0, Z_DEFAULT_STRATEGY}, {1, Z_FIXED}, {9, Z_DEFAULT_STRATEGY}, {9, Z_HUFFMAN_ONLY}, {6, Z_RLE}};
  for (const auto& veri : ornekler())
    for (auto [duzey, strateji] : turler) {
      auto acik = sikistirma::ac(sikistir(veri, duzey, strateji), veri.size());
      ASSERT_TRUE(acik.has_value()) << veri.size() << " bytes, level " << duzey << ", strategy " << strateji;
      EXPECT_EQ(*acik, veri);
    }
}

TEST(Sikistirma, BozukAkisHicbirSeyVermez) {
  const std::string veri = ornekler()[0];
  const std::string s = sikistir(veri, 9, Z_DEFAULT_STRATEGY);
  EXPECT_FALSE(sikistirma::ac(s, veri.size() - 1));                      // longer than said
  EXPECT_FALSE(sikistirma::ac(s, veri.size() + 1));                      // shorter than said
  EXPECT_FALSE(sikistirma::ac(s.substr(0, s.size() / 2), veri.size()));  // cut short
  EXPECT_FALSE(sikistirma::ac(s + "x", veri.size()));                    // bytes after the end
  EXPECT_FALSE(sikistirma::ac(std::string(1, '\x07'), 0));               // block type 3
  EXPECT_FALSE(
      sikistirma::ac(std::string("\x01\x05\x00\x00\x00", 5), 5));  // stored length not matched by its complement
  EXPECT_FALSE(sikistirma::ac("", 0));                             // no block at all
  // Every byte of the stream damaged in turn: an answer is either nothing or exactly
  // as long as asked for, and nothing crashes or reads past the data (the sanitizer
  // build runs this too).
  std::mt19937 r(3);
  for (size_t i = 0; i < s.size(); i += 1 + s.size() / 400) {
    std::string bozuk = s;
    bozuk[i] = char(bozuk[i] ^ (1 + r() % 255));
    auto acik = sikistirma::ac(bozuk, veri.size());
    if (acik) {
      EXPECT_EQ(acik->size(), veri.size());
    }
  }
}

TEST(Sikistirma, GomuluDosyalarKaynaklariylaAyni) {
  namespace fs = std::filesystem;
  const fs::path sayfalar = fs::path(ZENIRA_KAYNAK) / "pages";
  size_t sikisik = 0, hepsi = 0;
  for (size_t i = 0; i < gomulu::adet; ++i) {
    const auto& d = gomulu::tablo[i];
    auto icerik = gomulu::dosya(d.yol);
    ASSERT_TRUE(icerik.has_value()) << d.yol;
    EXPECT_EQ(icerik->size(), d.boyut) << d.yol;
    // The same view every time: opened once and kept.
    EXPECT_EQ(icerik->data(), gomulu::dosya(d.yol)->data()) << d.yol;
    sikisik += d.sikisik;
    ++hepsi;
    fs::path kaynak = sayfalar / std::string(d.yol);
    if (!fs::exists(kaynak)) continue;  // a page the build joined from parts
    std::ifstream f(kaynak, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), *icerik) << d.yol;
  }
  EXPECT_GT(sikisik, 0u);
  EXPECT_LT(sikisik, hepsi);  // the icons are carried as they are
}

}  // namespace
