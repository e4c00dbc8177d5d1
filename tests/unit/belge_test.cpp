// Shared documents: versions, the conditional write under the document's lock, what
// killed writers leave behind, and the names that never reach the disk.
#include "local/belge.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "temel/ozet.h"
#include "sahne.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class Belge : public ProfilliSahne {
 protected:
  Belge() : ProfilliSahne("belge") {}
  void SetUp() override {
    ProfilliSahne::SetUp();
    ::setenv("LOCALAPPDATA", (kok / "Local").c_str(), 1);
  }
  fs::path veri() { return kok / "Local" / "ZENIRA" / "Veri"; }
  std::vector<std::string> dosyalar() {
    std::vector<std::string> s;
    for (const auto& e : fs::directory_iterator(veri())) s.push_back(e.path().filename().string());
    std::sort(s.begin(), s.end());
    return s;
  }
};

TEST(Ozet, Sha256BilinenDegerler) {
  struct D {
    std::string girdi, ozet;
  };
  for (const auto& d : std::vector<D>{
           {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
           {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
           // 56 bytes: the length no longer fits the first padded block
           {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
           {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
       }) {
    EXPECT_EQ(ozet::sha256(d.girdi), d.ozet) << d.girdi.size() << " bytes";
    EXPECT_EQ(ozet::sha256Tasinabilir(d.girdi), d.ozet) << d.girdi.size() << " bytes";
  }
  // Every length around the block edges: the processor's instructions and the portable
  // rounds agree, so two machines (or one with and one without) give one version.
  std::string t;
  for (int n = 0; n < 300; ++n, t += static_cast<char>('a' + n * 7 % 26))
    EXPECT_EQ(ozet::sha256(t), ozet::sha256Tasinabilir(t)) << n << " bytes";
  EXPECT_EQ(belgeSurumu("abc"), "3-ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// A write based on what was read is stored; one based on an older read is not, and
// says so apart from a failure; the stored text, its backup and the folder stay as they were.
TEST_F(Belge, EskiOkumayaDayananYazmaReddedilir) {
  auto ilk = veriOkuSurumlu("urunler");
  EXPECT_EQ(ilk.metin, "");
  EXPECT_EQ(ilk.surum, belgeSurumu(""));  // missing reads as the empty text
  auto y = veriYazKosullu("urunler", "[1]", ilk.surum);
  EXPECT_EQ(y.durum, YazimDurumu::yazildi);
  EXPECT_EQ(y.surum, veriOkuSurumlu("urunler").surum);
  auto y2 = veriYazKosullu("urunler", "[2]", y.surum);
  ASSERT_EQ(y2.durum, YazimDurumu::yazildi);

  // Two writers both based on [2]: the first wins, the second hears of the first.
  auto a = veriYazKosullu("urunler", "[2,\"a\"]", y2.surum);
  auto b = veriYazKosullu("urunler", "[2,\"b\"]", y2.surum);
  EXPECT_EQ(a.durum, YazimDurumu::yazildi);
  EXPECT_EQ(b.durum, YazimDurumu::cakisma);
  EXPECT_EQ(b.surum, a.surum);
  EXPECT_EQ(veriOku("urunler"), "[2,\"a\"]");
  EXPECT_EQ(dosyaOku(veri() / "urunler.json.bak"), "[2]");
  // Based on the very first read (the document missing): refused too.
  EXPECT_EQ(veriYazKosullu("urunler", "[9]", ilk.surum).durum, YazimDurumu::cakisma);
  EXPECT_THAT(dosyalar(), ElementsAre("urunler.json", "urunler.json.bak"));  // no temporary file stays

  // A plain write goes on as before; a conditional write based on it passes.
  ASSERT_TRUE(veriYaz("urunler", "[3]"));
  EXPECT_EQ(veriYazKosullu("urunler", "[4]", belgeSurumu("[3]")).durum, YazimDurumu::yazildi);

  // A refused name, an over-long text, a failed write: hata, nothing touched.
  olaylar.clear();
  EXPECT_EQ(veriYazKosullu("Urunler", "[]", "").durum, YazimDurumu::hata);
  EXPECT_EQ(veriOkuSurumlu("Urunler").surum, "");
  EXPECT_EQ(veriYazKosullu("urunler", std::string(enBuyukBelge + 1, ' '), belgeSurumu("[4]")).durum, YazimDurumu::hata);
  EXPECT_TRUE(olaylari("dosyaYaz").empty());
  yanitla = [](const json& o, betikli::Tur) -> json {
    return o["olay"] == "dosyaYaz" ? json{{"hata", "disk dolu"}} : json::object();
  };
  EXPECT_EQ(veriYazKosullu("urunler", "[5]", belgeSurumu("[4]")).durum, YazimDurumu::hata);
  yanitla = nullptr;
  EXPECT_EQ(veriOku("urunler"), "[4]");
  EXPECT_THAT(dosyalar(), ElementsAre("urunler.json", "urunler.json.bak"));
}

// The comparison and the replacement happen under the document's lock: a writer that
// comes while another holds it waits, and then compares with what that one stored.
TEST_F(Belge, KarsilastirmaKilidinAltinda) {
  ASSERT_TRUE(veriYaz("urunler", "[\"eski\"]"));
  const std::string taban = veriOkuSurumlu("urunler").surum;
  fs::create_directories(fs::path(yerel::kilitYolu("urunler")).parent_path());
  std::optional<platform::DosyaKilidi> baskasi;
  baskasi.emplace(platform::simdiki(), yerel::kilitYolu("urunler"));
  ASSERT_EQ(baskasi->hata(), "");
  std::atomic<bool> bitti = false;
  KosulluYazim sonuc;
  std::thread yazar([&] {
    sonuc = veriYazKosullu("urunler", "[\"bu\"]", taban);
    bitti = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(bitti) << "the write did not wait for the lock";
  // The holder stores its own text, as a writer in another process would, and lets go.
  platform::simdiki().dosyaDegistir((veri() / "urunler.json").string(), "[\"oteki\"]");
  baskasi.reset();
  yazar.join();
  EXPECT_EQ(sonuc.durum, YazimDurumu::cakisma);
  EXPECT_EQ(sonuc.surum, belgeSurumu("[\"oteki\"]"));
  EXPECT_EQ(veriOku("urunler"), "[\"oteki\"]");
  // The lock lives beside the data folder, never in it.
  EXPECT_EQ(fs::path(yerel::kilitYolu("urunler")), kok / "Local" / "ZENIRA" / "Kilit" / "urunler.kilit");
  EXPECT_THAT(dosyalar(), ElementsAre("urunler.json"));
}

// Two processes (each with two threads, as two windows would be) hammer one document,
// each write based on what its writer read. Every accepted write must be based on the
// one stored before it: the counters stored run 1, 2, 3, … with no gap and no repeat.
TEST(BelgeCokSurec, KosulluYazmalarArasindaBoslukYok) {
  fs::path kok = fs::path("/tmp") / ("zenira-kosullu-" + std::to_string(::getpid()));
  fs::remove_all(kok);
  ::setenv("LOCALAPPDATA", kok.c_str(), 1);
  const int turlar = 150;
  auto yazar = [&](int no, int sonuc) {
    pid_t cocuk = ::fork();
    if (cocuk != 0) return cocuk;
    platform::kur(std::make_unique<betikli::Betikli>([](const json&, betikli::Tur) { return json::object(); }));
    std::mutex m;
    auto is = [&](int iplik) {
      for (int t = 0; t < turlar; ++t) {
        auto b = veriOkuSurumlu("sayac");
        int n = b.metin.empty() ? 0 : json::parse(b.metin)["n"].get<int>();
        // Large now and then, so one write often starts and ends inside another.
        json yeni = {{"n", n + 1}, {"yazar", no * 2 + iplik}, {"dolgu", std::string((t % 5 == 0) << 20, 'x')}};
        auto y = veriYazKosullu("sayac", yeni.dump(), b.surum);
        char kayit[16];
        int uz = std::snprintf(kayit, sizeof kayit, "%c%d\n",
                               y.durum == YazimDurumu::yazildi   ? 'y'
                               : y.durum == YazimDurumu::cakisma ? 'c'
                                                                 : 'h',
                               n + 1);
        std::lock_guard<std::mutex> k(m);
        if (::write(sonuc, kayit, uz) != uz) ::_exit(2);
      }
    };
    std::thread a(is, 0), b(is, 1);
    a.join();
    b.join();
    ::_exit(0);
  };
  int boru[2];
  ASSERT_EQ(::pipe(boru), 0);
  pid_t c1 = yazar(0, boru[1]), c2 = yazar(1, boru[1]);
  ASSERT_GE(c1, 0);
  ASSERT_GE(c2, 0);
  ::close(boru[1]);
  std::string cikti;
  char tampon[4096];
  for (ssize_t n; (n = ::read(boru[0], tampon, sizeof tampon)) > 0;) cikti.append(tampon, n);
  ::close(boru[0]);
  int d1 = 0, d2 = 0;
  ::waitpid(c1, &d1, 0);
  ::waitpid(c2, &d2, 0);
  ASSERT_TRUE(WIFEXITED(d1) && WEXITSTATUS(d1) == 0);
  ASSERT_TRUE(WIFEXITED(d2) && WEXITSTATUS(d2) == 0);

  std::vector<int> kabul;
  int cakisma = 0, hata = 0;
  std::istringstream satirlar(cikti);
  for (std::string s; std::getline(satirlar, s);) {
    if (s[0] == 'y') kabul.push_back(std::stoi(s.substr(1)));
    if (s[0] == 'c') ++cakisma;
    if (s[0] == 'h') ++hata;
  }
  EXPECT_EQ(kabul.size() + cakisma + hata, 4u * turlar);
  EXPECT_EQ(hata, 0);
  std::sort(kabul.begin(), kabul.end());
  std::vector<int> beklenen(kabul.size());
  for (size_t i = 0; i < beklenen.size(); ++i) beklenen[i] = static_cast<int>(i) + 1;
  EXPECT_EQ(kabul, beklenen) << "an accepted write was not based on the one before it";
  auto son = json::parse(dosyaOku(kok / "ZENIRA" / "Veri" / "sayac.json"));
  EXPECT_EQ(son["n"].get<int>(), static_cast<int>(kabul.size()));
  std::cout << "[ figures  ] " << 4 * turlar << " conditional writes: " << kabul.size() << " accepted, " << cakisma
            << " conflicts\n";
  fs::remove_all(kok);
}

// What killed writers left: their temporary files and backup links, once the process
// named in them is gone. Anything else stays, this process's own writes and other
// documents' files included.
TEST_F(Belge, OlenYazarlarinArtiklari) {
  fs::create_directories(veri());
  const uint32_t ben = ::getpid();
  pid_t olu = ::fork();
  if (olu == 0) ::_exit(0);
  ::waitpid(olu, nullptr, 0);  // a number that ran and is gone
  const std::string O = std::to_string(olu), B = std::to_string(ben);
  // 4000001 is reported gone and 4000002 running, through the scripted machine.
  yanitla = [](const json& o, betikli::Tur) -> json {
    if (o["olay"] == "surecYasiyor" && o["numara"] == 4000001) return {{"yasiyor", false}};
    if (o["olay"] == "surecYasiyor" && o["numara"] == 4000002) return {{"yasiyor", true}};
    return json::object();
  };
  struct D {
    std::string ad;
    bool gider;
  };
  const std::vector<D> tablo = {
      {"urunler.json." + O + "-1.tmp", true},
      {"urunler.json." + O + "-17.tmp.yedek", true},
      {"urunler.json.4000001-3.tmp", true},
      {"urunler.json.4000002-3.tmp", false},    // its writer still runs
      {"urunler.json." + B + "-1.tmp", false},  // this process's own
      {"urunler.json", false},
      {"urunler.json.bak", false},
      {"urunler.json.tmp", false},  // no process to ask about
      {"urunler.json.4000001-.tmp", false},
      {"urunler.json.-1.tmp", false},
      {"urunler.json.4000001-1.tmpx", false},
      {"urunler.json.40000a1-1.tmp", false},
      {"urunler.json.99999999999-1.tmp", false},  // no such process number
      {"urunler.json.4000001-1.tmp.bak", false},
      {"fiyat-ayar.json." + O + "-1.tmp", false},  // another document's
      {"xurunler.json." + O + "-1.tmp", false},
  };
  for (const auto& d : tablo) std::ofstream(veri() / d.ad) << "x";
  EXPECT_EQ(yerel::artiklariTemizle("urunler"), 3);
  for (const auto& d : tablo) EXPECT_EQ(!fs::exists(veri() / d.ad), d.gider) << d.ad;

  // The first write of a document in a process clears them by itself.
  std::ofstream(veri() / ("artik-deneme.json." + O + "-2.tmp")) << "x";
  std::ofstream(veri() / ("artik-deneme.json." + O + "-2.tmp.yedek")) << "x";
  ASSERT_TRUE(veriYaz("artik-deneme", "[]"));
  EXPECT_FALSE(fs::exists(veri() / ("artik-deneme.json." + O + "-2.tmp")));
  EXPECT_FALSE(fs::exists(veri() / ("artik-deneme.json." + O + "-2.tmp.yedek")));
}

// Names Windows would open as a device are no document names, like the names the
// pattern refuses; neighbours of them are ordinary names.
TEST_F(Belge, AygitAdlariBelgeAdiDegil) {
  for (std::string ad : {"con", "prn", "aux", "nul", "com1", "com9", "com0", "lpt1", "lpt9", "lpt0"}) {
    olaylar.clear();
    EXPECT_EQ(veriYolu(ad).second, "geçersiz ad") << ad;
    EXPECT_FALSE(veriYaz(ad, "[]")) << ad;
    EXPECT_EQ(veriOku(ad), "") << ad;
    EXPECT_EQ(veriYazKosullu(ad, "[]", belgeSurumu("")).durum, YazimDurumu::hata) << ad;
    EXPECT_TRUE(olaylari("dosyaYaz").empty() && olaylari("dosyaOku").empty()) << ad;
  }
  for (std::string ad : {"cons", "con1", "nul-ayar", "com", "com10", "lpt", "auxx", "prn-1", "acon"}) {
    EXPECT_EQ(veriYolu(ad).second, "") << ad;
    EXPECT_TRUE(veriYaz(ad, "[1]")) << ad;
    EXPECT_EQ(veriOku(ad), "[1]") << ad;
  }
}

}  // namespace

namespace {

// A window's writer without a window: what it hands the window's thread waits in `isler`
// until the test runs it, as the message loop would.
struct Pencere {
  std::mutex m;
  std::deque<std::function<void()>> isler;
  yerel::BelgeYazici yazici;
  explicit Pencere(std::chrono::milliseconds sinir = std::chrono::milliseconds(yerel::kilitBeklemeMs))
      : yazici({[this](std::function<void()> is) {
                  std::lock_guard<std::mutex> k(m);
                  isler.push_back(std::move(is));
                },
                nullptr, sinir}) {}
  void isle() {
    for (;;) {
      std::function<void()> is;
      {
        std::lock_guard<std::mutex> k(m);
        if (isler.empty()) return;
        is = std::move(isler.front());
        isler.pop_front();
      }
      is();
    }
  }
  // Runs the window's work until the condition holds (the writer works by the wall clock).
  bool bekle(const std::function<bool()>& kosul, std::chrono::milliseconds sure = std::chrono::seconds(5)) {
    auto son = std::chrono::steady_clock::now() + sure;
    for (;;) {
      isle();
      if (kosul()) return true;
      if (std::chrono::steady_clock::now() > son) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

// A request through the body route; `okundu` counts the reads of its body.
struct Istek {
  std::optional<platform::GovdeYaniti> yanit;
  int okundu = 0;
};
std::shared_ptr<Istek> istek(yerel::BelgeYazici& y, const std::string& yontem, std::map<std::string, std::string> p,
                             std::optional<std::string> govde = std::nullopt,
                             platform::GovdeOkuma sonuc = platform::GovdeOkuma::tamam,
                             std::optional<uint64_t> boy = std::nullopt) {
  auto s = std::make_shared<Istek>();
  kopru::GovdeCagrisi c{yontem, std::move(p), boy, nullptr};
  if (govde)
    c.govdeOku = [s, g = *govde, sonuc](std::string& hedef) {
      ++s->okundu;
      hedef = g;
      return sonuc;
    };
  yerel::belgeYolu(y)(c, [s](platform::GovdeYaniti r) { s->yanit = std::move(r); });
  return s;
}
std::string surumBasligi(const platform::GovdeYaniti& y) {
  for (const auto& [a, d] : y.basliklar)
    if (a == "Zn-Surum") return d;
  return "-";
}
}  // namespace

// The documents' body route answers as the host functions do: a read with its version,
// a plain and a conditional write, a refused name; a request it cannot take says why,
// and neither a refused name, a size told too large nor another method has its body read.
TEST_F(Belge, GovdeYolu) {
  Pencere p;
  auto govde = [](const std::shared_ptr<Istek>& s) { return s->yanit ? s->yanit->govde : "(no answer)"; };
  auto y = istek(p.yazici, "GET", {{"ad", "urunler"}});
  EXPECT_EQ(y->yanit->durum, 200);
  EXPECT_EQ(govde(y), "");
  EXPECT_EQ(surumBasligi(*y->yanit), belgeSurumu(""));
  EXPECT_EQ(govde(istek(p.yazici, "POST", {{"ad", "urunler"}}, "[1]")), R"({"durum":"yazildi","surum":""})");
  y = istek(p.yazici, "GET", {{"ad", "urunler"}});
  EXPECT_EQ(govde(y), "[1]");
  EXPECT_EQ(surumBasligi(*y->yanit), belgeSurumu("[1]"));
  EXPECT_EQ(json::parse(govde(istek(p.yazici, "POST", {{"ad", "urunler"}, {"taban", belgeSurumu("[1]")}}, "[2]"))),
            (json{{"durum", "yazildi"}, {"surum", belgeSurumu("[2]")}}));
  EXPECT_EQ(json::parse(govde(istek(p.yazici, "POST", {{"ad", "urunler"}, {"taban", belgeSurumu("[1]")}}, "[3]"))),
            (json{{"durum", "cakisma"}, {"surum", belgeSurumu("[2]")}}));
  EXPECT_EQ(veriOku("urunler"), "[2]");

  y = istek(p.yazici, "GET", {{"ad", "Urunler"}});
  EXPECT_EQ(y->yanit->durum, 200);
  EXPECT_EQ(surumBasligi(*y->yanit), "");
  struct D {
    const char* ad;
    std::shared_ptr<Istek> s;
    int durum;
    const char* govde;  // the answer's beginning
  };
  const std::vector<D> durumlar = {
      {"a refused name", istek(p.yazici, "POST", {{"ad", "pencere-zeraf"}}, "{}"), 200, R"({"durum":"hata")"},
      {"a body over the limit",
       istek(p.yazici, "POST", {{"ad", "urunler"}, {"taban", ""}}, "x", platform::GovdeOkuma::fazla), 413,
       "body too large"},
      {"a size told over the limit",
       istek(p.yazici, "POST", {{"ad", "urunler"}}, "x", platform::GovdeOkuma::tamam, enBuyukBelge + 1), 413,
       "body too large"},
      {"a body cut short", istek(p.yazici, "POST", {{"ad", "urunler"}}, "[{\"ad\":\"Ay", platform::GovdeOkuma::kesildi),
       400, "bad request: the body did not arrive whole"},
      {"a body shorter than told", istek(p.yazici, "POST", {{"ad", "urunler"}}, "[4]", platform::GovdeOkuma::tamam, 20),
       400, "bad request: the body did not arrive whole"},
      {"a body the engine cannot hand over",
       istek(p.yazici, "POST", {{"ad", "urunler"}}, "[4]", platform::GovdeOkuma::okunamaz), 403, "forbidden"},
      {"no name", istek(p.yazici, "GET", {}), 400, "bad request"},
      {"another method", istek(p.yazici, "PUT", {{"ad", "urunler"}}, "[4]"), 405, "method not allowed"},
  };
  for (const auto& d : durumlar) {
    ASSERT_TRUE(d.s->yanit) << d.ad;
    EXPECT_EQ(d.s->yanit->durum, d.durum) << d.ad;
    EXPECT_EQ(d.s->yanit->govde.rfind(d.govde, 0), 0u) << d.ad << ": " << d.s->yanit->govde;
  }
  EXPECT_EQ(durumlar[0].s->okundu + durumlar[2].s->okundu + durumlar[7].s->okundu, 0);
  EXPECT_EQ(veriOku("urunler"), "[2]");
  EXPECT_EQ(dosyaOku(veri() / "urunler.json.bak"), "[1]");
  EXPECT_THAT(dosyalar(), ElementsAre("urunler.json", "urunler.json.bak"));
}

// The head of a list for a first screen: its first records as the text has them, however
// they nest and whatever their texts hold; the whole of a shorter list; nothing for a
// text that is no array. Through the route, by the document's name.
TEST_F(Belge, ListeninBasi) {
  struct D {
    const char* metin;
    size_t adet;
    const char* bas;
  };
  const std::vector<D> durumlar = {
      {R"( [ {"a":[1,{"b":"]"}]} , 2 ,"x,\"y]" , {"c":{}}])", 3, R"([ {"a":[1,{"b":"]"}]} , 2 ,"x,\"y]" ])"},
      {"[1,2]", 5, "[1,2]"},
      {"[1,2]", 2, "[1,2]"},
      {"[]", 3, "[]"},
      {" [ ] ", 3, "[]"},
      {"[1,2,3", 5, "[1,2]"},  // cut off: the whole records before the cut
      {"{\"a\":1}", 3, ""},
      {"", 3, ""},
      {"[,1]", 3, ""},
  };
  for (const auto& d : durumlar) EXPECT_EQ(yerel::jsonDizisininBasi(d.metin, d.adet), d.bas) << d.metin;
  Pencere p;
  ASSERT_TRUE(veriYaz("urunler", R"([{"id":"a"},{"id":"b"},{"id":"c"}])"));
  auto y = istek(p.yazici, "GET", {{"ad", "urunler"}, {"bas", "2"}});
  ASSERT_TRUE(y->yanit);
  EXPECT_EQ(y->yanit->durum, 200);
  EXPECT_EQ(y->yanit->govde, R"([{"id":"a"},{"id":"b"}])");
  EXPECT_EQ(istek(p.yazici, "GET", {{"ad", "urunler"}, {"bas", "99999999999999999999"}})->yanit->govde,
            R"([{"id":"a"},{"id":"b"},{"id":"c"}])");
}

// What another program changed in a list since a version, found from the records' texts:
// a record changed (wherever its id stands in it, whatever its texts hold), one added,
// one gone; a record only moved is no change; ids given as they are written.
TEST_F(Belge, DegisenKayitlar) {
  struct D {
    const char* ad;
    const char* eski;
    const char* yeni;
    const char* kayitlar;
    const char* silinen;
  };
  const std::vector<D> durumlar = {
      {"none", R"([{"id":"a","f":1},{"id":"b","f":2}])", R"([{"id":"a","f":1},{"id":"b","f":2}])", "", ""},
      {"a price", R"([{"id":"a","f":1},{"id":"b","f":2}])", R"([ {"id":"a","f":1} , {"id":"b","f":3} ])",
       R"({"id":"b","f":3})", ""},
      {"added and gone", R"([{"id":"a"},{"id":"b"}])", R"([{"id":"b"},{"id":"c"}])", R"({"id":"c"})", R"("a")"},
      {"moved only", R"([{"id":"a"},{"id":"b"}])", R"([{"id":"b"},{"id":"a"}])", "", ""},
      {"id not first, an id inside", R"([{"x":{"id":"i"},"ad":""id":","id":7},{"id":8}])", R"([{"id":8}])", "", "7"},
      {"a text with a brace changed", R"([{"ad":"}{,\","id":"a"}])", R"([{"ad":"}{,\ ","id":"a"}])",
       R"({"ad":"}{,\ ","id":"a"})", ""},
      {"all gone", R"([{"id":"a"},{"id":"b"}])", "[]", "", R"("a","b")"},
  };
  for (const auto& d : durumlar) {
    auto eski = yerel::dizinYap(d.eski, "e");
    ASSERT_TRUE(eski) << d.ad;
    std::shared_ptr<const yerel::BelgeYazici::Dizin> yeni;
    auto c = yerel::degisenler(*eski, d.yeni, "y", yeni);
    ASSERT_TRUE(c) << d.ad;
    EXPECT_EQ(*c, std::string(R"({"surum":"y","kayitlar":[)") + d.kayitlar + R"(],"silinen":[)" + d.silinen + "]}")
        << d.ad;
    ASSERT_TRUE(yeni) << d.ad;
    EXPECT_EQ(yeni->surum, "y");
    std::shared_ptr<const yerel::BelgeYazici::Dizin> bos;
    EXPECT_EQ(*yerel::degisenler(*yeni, d.yeni, "z", bos), R"({"surum":"z","kayitlar":[],"silinen":[]})") << d.ad;
  }
  EXPECT_FALSE(yerel::dizinYap(R"({"id":"a"})", "e"));
  std::shared_ptr<const yerel::BelgeYazici::Dizin> yok;
  EXPECT_FALSE(yerel::degisenler(*yerel::dizinYap("[]", "e"), "{}", "y", yok));
}

// A page that asks for it (dizin=1) gets, when the kiosk stored a price after this page's
// read, only that record: with the refusal of its write, and from a read of what changed
// since its version; after its own write, nothing. A version the window holds no index
// of is not found, and the page reads the whole list as before.
TEST_F(Belge, DegisenlerYoluyla) {
  Pencere p;
  const std::string liste = R"([{"id":"a","fiyat":1},{"id":"b","fiyat":2},{"id":"c","fiyat":3}])";
  ASSERT_TRUE(veriYaz("urunler", liste));
  auto y = istek(p.yazici, "GET", {{"ad", "urunler"}, {"dizin", "1"}});
  ASSERT_TRUE(y->yanit);
  const std::string v1 = surumBasligi(*y->yanit);
  EXPECT_EQ(y->yanit->govde, liste);
  // The kiosk, another program, stores a price.
  const std::string kiosk = R"([{"id":"a","fiyat":1},{"id":"b","fiyat":2.5},{"id":"c","fiyat":3}])";
  ASSERT_TRUE(veriYaz("urunler", kiosk));
  const std::string benim = R"([{"id":"a","fiyat":9},{"id":"b","fiyat":2},{"id":"c","fiyat":3}])";
  y = istek(p.yazici, "POST", {{"ad", "urunler"}, {"taban", v1}, {"dizin", "1"}}, benim);
  ASSERT_TRUE(y->yanit);
  EXPECT_EQ(json::parse(y->yanit->govde), (json{{"durum", "cakisma"},
                                                {"surum", belgeSurumu(kiosk)},
                                                {"degisen",
                                                 {{"surum", belgeSurumu(kiosk)},
                                                  {"kayitlar", json::array({{{"id", "b"}, {"fiyat", 2.5}}})},
                                                  {"silinen", json::array()}}}}));
  EXPECT_EQ(veriOku("urunler"), kiosk);
  // The merged list, written on the kiosk's version; then nothing changed since it.
  const std::string birlesik = R"([{"id":"a","fiyat":9},{"id":"b","fiyat":2.5},{"id":"c","fiyat":3}])";
  y = istek(p.yazici, "POST", {{"ad", "urunler"}, {"taban", belgeSurumu(kiosk)}, {"dizin", "1"}}, birlesik);
  EXPECT_EQ(json::parse(y->yanit->govde), (json{{"durum", "yazildi"}, {"surum", belgeSurumu(birlesik)}}));
  y = istek(p.yazici, "GET", {{"ad", "urunler"}, {"degisen", belgeSurumu(birlesik)}});
  EXPECT_EQ(y->yanit->durum, 200);
  EXPECT_EQ(y->yanit->govde, R"({"surum":")" + belgeSurumu(birlesik) + R"(","kayitlar":[],"silinen":[]})");
  EXPECT_EQ(surumBasligi(*y->yanit), belgeSurumu(birlesik));
  // Another program deletes one; the read of what changed says so, and keeps the new version's index.
  ASSERT_TRUE(veriYaz("urunler", R"([{"id":"a","fiyat":9},{"id":"b","fiyat":2.5}])"));
  y = istek(p.yazici, "GET", {{"ad", "urunler"}, {"degisen", belgeSurumu(birlesik)}});
  EXPECT_EQ(json::parse(y->yanit->govde)["silinen"], json::array({"c"}));
  EXPECT_EQ(istek(p.yazici, "GET", {{"ad", "urunler"}, {"degisen", surumBasligi(*y->yanit)}})->yanit->durum, 200);
  EXPECT_EQ(istek(p.yazici, "GET", {{"ad", "urunler"}, {"degisen", v1}})->yanit->durum, 404);
  // Without dizin=1 a refusal is as it always was.
  y = istek(p.yazici, "POST", {{"ad", "urunler"}, {"taban", v1}}, benim);
  EXPECT_EQ(json::parse(y->yanit->govde).size(), 2u);
}

// Another program holds the document's lock: the window's write does not wait on the
// window's thread. It is tried again meanwhile, written once the lock is free, and given
// up after its bound with nothing written; another document goes on meanwhile, and
// writes of one document keep their order.
TEST_F(Belge, KilitBeklenirkenPencereBeklemez) {
  ASSERT_TRUE(veriYaz("urunler", "[0]"));
  ASSERT_TRUE(veriYaz("urunler", "[1]"));
  std::atomic<bool> dolu = true;
  std::atomic<int> denemeler = 0;
  yanitla = [&](const json& o, betikli::Tur) -> json {
    if (o["olay"] == "dosyaKilitle" && o.value("dene", false) &&
        o.value("yol", std::string()).ends_with("urunler.kilit")) {
      ++denemeler;
      return json{{"dolu", dolu.load()}};
    }
    return json::object();
  };
  const auto sinir = std::chrono::milliseconds(400);
  Pencere p(sinir);
  std::mutex m;
  std::vector<KosulluYazim> sonuclar;
  auto topla = [&](KosulluYazim k) {
    std::lock_guard<std::mutex> g(m);
    sonuclar.push_back(k);
  };
  auto sayi = [&] {
    std::lock_guard<std::mutex> g(m);
    return sonuclar.size();
  };
  p.yazici.yaz("urunler", "[2]", belgeSurumu("[1]"), topla);
  p.yazici.yaz("urunler", "[3]", std::nullopt, topla);  // behind the first
  EXPECT_EQ(sayi(), 0u);
  EXPECT_TRUE(p.yazici.bekleyenVar());
  // Another document is not held up.
  std::optional<KosulluYazim> ayar;
  p.yazici.yaz("etiket-ayar", "{}", std::nullopt, [&](KosulluYazim k) { ayar = k; });
  ASSERT_TRUE(ayar);
  EXPECT_EQ(ayar->durum, YazimDurumu::yazildi);
  EXPECT_TRUE(p.bekle([&] { return denemeler.load() > 3; }));
  EXPECT_EQ(sayi(), 0u);
  // The first write's text waits on disk under a name of its own; the second's not yet.
  auto d = dosyalar();
  EXPECT_EQ(std::count_if(d.begin(), d.end(), [](const std::string& a) { return a.ends_with(".tmp"); }), 1);
  EXPECT_EQ(veriOku("urunler"), "[1]");
  dolu = false;
  ASSERT_TRUE(p.bekle([&] { return sayi() == 2; }));
  EXPECT_EQ(sonuclar[0].durum, YazimDurumu::yazildi);
  EXPECT_EQ(sonuclar[0].surum, belgeSurumu("[2]"));
  EXPECT_EQ(sonuclar[1].durum, YazimDurumu::yazildi);
  EXPECT_EQ(veriOku("urunler"), "[3]");
  EXPECT_EQ(dosyaOku(veri() / "urunler.json.bak"), "[2]");
  EXPECT_TRUE(p.bekle([&] { return !p.yazici.bekleyenVar(); }));

  // A holder that never lets go: the write gives up after its bound and nothing of it stays.
  dolu = true;
  sonuclar.clear();
  std::atomic<bool> bos = false;
  auto bas = std::chrono::steady_clock::now();
  p.yazici.yaz("urunler", "[4]", std::nullopt, topla);
  p.yazici.bosalinca([&] { bos = true; });
  ASSERT_TRUE(p.bekle([&] { return sayi() == 1; }));
  EXPECT_GE(std::chrono::steady_clock::now() - bas, sinir);
  EXPECT_EQ(sonuclar[0].durum, YazimDurumu::hata);
  EXPECT_TRUE(p.bekle([&] { return bos.load(); }));
  EXPECT_EQ(veriOku("urunler"), "[3]");
  EXPECT_EQ(dosyaOku(veri() / "urunler.json.bak"), "[2]");
  EXPECT_THAT(dosyalar(), ElementsAre("etiket-ayar.json", "urunler.json", "urunler.json.bak"));
}
