// What carrying the pages compressed costs at start-up: opening a compressed page
// (the label program's and the kiosk's page are opened once per process), against
// copying the same number of bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "temel/gomulu.h"
#include "temel/sikistirma.h"

namespace {

const gomulu::Dosya* bul(std::string_view yol) {
  for (size_t i = 0; i < gomulu::adet; ++i)
    if (gomulu::tablo[i].yol == yol) return &gomulu::tablo[i];
  return nullptr;
}

void Ac(benchmark::State& s, const char* yol) {
  const auto* d = bul(yol);
  if (!d || !d->sikisik) return s.SkipWithError("not a compressed embedded file");
  for (auto _ : s) benchmark::DoNotOptimize(sikistirma::ac(d->veri, d->boyut));
  s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(d->boyut));
}

void Kopya(benchmark::State& s, const char* yol) {
  const std::string acik(gomulu::dosya(yol).value_or(""));
  for (auto _ : s) benchmark::DoNotOptimize(std::string(acik));
  s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(acik.size()));
}

}  // namespace

BENCHMARK_CAPTURE(Ac, zeraf, "zeraf.html")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Ac, zegor, "zegor.html")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Ac, ortak, "ortak.js")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Kopya, zeraf, "zeraf.html")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
