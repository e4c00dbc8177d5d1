// The placement file as the next window of a key finds it: any bytes. Decoding
// must accept exactly five signed 32-bit integers, and the window is placed only
// for a plausible rectangle (at least 500 × 350) that still touches a monitor,
// whatever the numbers.
#include "host/yerlesim.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/klasor.h"
#include "platform/scripted/betikli.h"

namespace {

using betikli::json;

struct Durum {
  std::string klasor;                 // a scratch profile for the one placement file
  std::optional<json> yerlestirilen;  // what the hook asked the platform to do
};
Durum& durum() {
  static Durum* d = new Durum;
  return *d;
}

// Two monitors side by side, the second one higher and taller.
const int64_t MONITORLER[2][4] = {{0, 0, 1920, 1080}, {1920, -200, 3840, 1240}};

[[noreturn]] void bulundu(const char* ne, const std::string& metin) {
  std::fprintf(stderr, "%s\nfile (%zu bytes): %.300s\n", ne, metin.size(), metin.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char sablon[] = "/tmp/zenira-bulanik-XXXXXX";
  if (!mkdtemp(sablon)) return 1;
  durum().klasor = sablon;
  std::atexit([] { std::filesystem::remove_all(durum().klasor); });
  auto p = std::make_unique<betikli::Betikli>([](const json& o, betikli::Tur) -> json {
    const std::string& ad = o["olay"].get_ref<const std::string&>();
    if (ad == "ortam") return {{"deger", o["ad"] == "LOCALAPPDATA" ? json(durum().klasor) : json(nullptr)}};
    if (ad == "evKlasoru") return {{"yol", durum().klasor}};
    if (ad == "yerlesimAyarla") durum().yerlestirilen = o["yerlesim"];
    return json::object();
  });
  json m = json::array();
  for (const auto& r : MONITORLER) m.push_back({r[0], r[1], r[2], r[3]});
  p->monitorleriAyarla(m);
  platform::kur(std::move(p));
  std::filesystem::create_directories(klasor::veriKlasoru());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boy) {
  std::string metin(reinterpret_cast<const char*>(veri), boy);

  // Decoding: five integers, each as written.
  auto d = yerlesimCoz(metin);
  if (d) {
    json j = json::parse(metin, nullptr, false);
    if (!j.is_array() || j.size() != 5) bulundu("decoded something other than an array of five", metin);
    for (size_t i = 0; i < 5; ++i)
      if (!j[i].is_number_integer() || j[i] != json((*d)[i])) bulundu("a value decoded differently", metin);
    if (yerlesimCoz(json(*d).dump()) != d) bulundu("the written form does not decode to the same", metin);
  }

  // Restoring: the file as it lies in the data folder.
  if (std::FILE* f = std::fopen(yerlesimDosyasi("bulanik").c_str(), "wb")) {
    std::fwrite(metin.data(), 1, metin.size(), f);
    std::fclose(f);
  } else {
    std::abort();
  }
  durum().yerlestirilen.reset();
  yerlesimYukle("bulanik")(0);

  bool yerlesmeli = false;
  if (d) {
    auto [s, l, t, r, b] = *d;
    if (int64_t{r} - l >= 500 && int64_t{b} - t >= 350)
      for (const auto& m : MONITORLER)
        if (std::min<int64_t>(r, m[2]) > std::max<int64_t>(l, m[0]) &&
            std::min<int64_t>(b, m[3]) > std::max<int64_t>(t, m[1]))
          yerlesmeli = true;
  }
  if (yerlesmeli != durum().yerlestirilen.has_value())
    bulundu(yerlesmeli ? "a plausible placement was not restored" : "an implausible placement was restored", metin);
  if (yerlesmeli) {
    auto [s, l, t, r, b] = *d;
    if (*durum().yerlestirilen != json{s == 3 ? 3 : 1, l, t, r, b}) bulundu("restored other values", metin);
  }
  return 0;
}
