// Cost of storing and reading one large document (a product list of about
// 10 MB): the text goes to disk, is flushed, and takes the document's place
// with the old one kept as the backup.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "local/belge.h"
#include "platform/scripted/betikli.h"

namespace {

namespace fs = std::filesystem;

// Files are real on the scripted backend; nobody listens to its events here.
struct Ortam {
  fs::path kok;
  Ortam() {
    kok = fs::temp_directory_path() / ("zenira-veri-bm-" + std::to_string(::getpid()));
    fs::remove_all(kok);
    ::setenv("LOCALAPPDATA", kok.c_str(), 1);
    platform::kur(
        std::make_unique<betikli::Betikli>([](const betikli::json&, betikli::Tur) { return betikli::json::object(); }));
  }
  ~Ortam() { fs::remove_all(kok); }
};

// A product list as the pages write it, near the given size.
std::string urunListesi(size_t boyut) {
  std::string s = "[";
  for (int i = 0; s.size() < boyut; ++i) {
    if (i) s += ",";
    s += "{\"id\":\"m" + std::to_string(i) + "x7k2\",\"barkod\":\"869" + std::to_string(1000000000 + i) +
         "\",\"ad\":\"Süt 1 lt tam yağlı ürün " + std::to_string(i) +
         "\",\"fiyat\":42.5,\"eski\":45.9,\"birim\":\"lt\",\"miktar\":1,\"mensei\":\"Türkiye\",\"raf\":\"A-12\","
         "\"kategori\":\"Süt ürünleri\",\"adet\":1,\"eklendi\":1734250000000,\"fiyatTarih\":1734250000000}";
  }
  return s + "]";
}

void BuyukBelgeYaz(benchmark::State& s) {
  Ortam o;
  const std::string metin = urunListesi(static_cast<size_t>(s.range(0)));
  veriYaz("urunler", metin);  // so every timed write also keeps a backup
  for (auto _ : s) {
    if (!veriYaz("urunler", metin)) s.SkipWithError("write failed");
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * static_cast<int64_t>(metin.size()));
  s.counters["MB"] = static_cast<double>(metin.size()) / 1e6;
}
BENCHMARK(BuyukBelgeYaz)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BuyukBelgeOku(benchmark::State& s) {
  Ortam o;
  const std::string metin = urunListesi(static_cast<size_t>(s.range(0)));
  veriYaz("urunler", metin);
  for (auto _ : s) {
    std::string t = veriOku("urunler");
    if (t.size() != metin.size()) s.SkipWithError("read failed");
    benchmark::DoNotOptimize(t);
  }
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * static_cast<int64_t>(metin.size()));
}
BENCHMARK(BuyukBelgeOku)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The records' index of the list a page asks the host to keep (its read, its write), and
// what another program changed since (one price): beside the read above, what a save that
// brings a kiosk price in costs the host instead of the page's re-read of the whole list.
void ListeDizini(benchmark::State& s) {
  const std::string metin = urunListesi(static_cast<size_t>(s.range(0)));
  for (auto _ : s) benchmark::DoNotOptimize(yerel::dizinYap(metin, "v"));
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * static_cast<int64_t>(metin.size()));
}
BENCHMARK(ListeDizini)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void ListeDegisenleri(benchmark::State& s) {
  const std::string metin = urunListesi(static_cast<size_t>(s.range(0)));
  std::string kiosk = metin;
  kiosk.replace(kiosk.find("42.5", kiosk.size() / 2), 4, "43.0");
  auto eski = yerel::dizinYap(metin, "v");
  size_t boy = 0;
  for (auto _ : s) {
    std::shared_ptr<const yerel::BelgeYazici::Dizin> yeni;
    boy = yerel::degisenler(*eski, kiosk, "k", yeni)->size();
  }
  s.counters["yanit_bayt"] = static_cast<double>(boy);
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * static_cast<int64_t>(metin.size()));
}
BENCHMARK(ListeDegisenleri)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A small settings document: the cost is the flush and the renames.
void KucukBelgeYaz(benchmark::State& s) {
  Ortam o;
  const std::string metin = "{\"pin\":\"1234\",\"bosta\":60,\"kayan\":\"Hoş geldiniz\"}";
  for (auto _ : s) {
    if (!veriYaz("fiyat-ayar", metin)) s.SkipWithError("write failed");
  }
}
BENCHMARK(KucukBelgeYaz)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
