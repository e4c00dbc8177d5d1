// Host-side cost of one bridge call: decode the message, call, encode the result,
// build the settling script. Target: under 2 µs for a small call.
#include <benchmark/benchmark.h>

#include "host/kopru.h"

namespace {

// What msgcb does for one message, short of queueing the script.
void cagrilar(benchmark::State& s, const kopru::Baglanti& b, const std::string& mesaj) {
  for (auto _ : s) {
    kopru::rpcMessage m;
    kopru::mesajiCoz(mesaj, m);
    auto betik = kopru::sonucBetigi(m.ID, kopru::callbinding(&b, m));
    benchmark::DoNotOptimize(betik);
  }
}

void KucukCagri(benchmark::State& s) {
  cagrilar(s, kopru::baglantiYap([](std::string a, bool) { return a; }),
           R"({"id":42,"method":"znBaslik","params":["Faturalar",true]})");
}
BENCHMARK(KucukCagri);

void SonucsuzCagri(benchmark::State& s) {
  cagrilar(s, kopru::baglantiYap([] {}), R"({"id":7,"method":"znKucult","params":[]})");
}
BENCHMARK(SonucsuzCagri);

void BuyukMetin(benchmark::State& s) {
  auto b = kopru::baglantiYap([](std::string ad, std::string metin) { return metin.size() > ad.size(); });
  std::string govde(static_cast<size_t>(s.range(0)), 'x');
  cagrilar(s, b, R"({"id":1,"method":"znVeriYaz","params":["urunler",")" + govde + "\"]}");
  s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * s.range(0));
}
BENCHMARK(BuyukMetin)->Arg(1 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
