// zenira-uzak: the whole system on the scripted backend, driven over standard
// input and output by a test, a benchmark or a person.
#include <cstdlib>

#include "platform/arka_uc.h"
#include "platform/scripted/surucu.h"
#include "temel/metin.h"

std::unique_ptr<platform::Platform> platform::arkaUcOlustur() {
  auto& s = betikli::Surucu::baslat();
  auto p = std::make_unique<betikli::Betikli>([&s](const betikli::json& o, betikli::Tur t) { return s.isle(o, t); },
                                              [&s](bool& bitti) {
                                                auto k = s.komutBekle();
                                                if (!k) bitti = s.bitti();
                                                return k;
                                              },
                                              [&s] { s.uyandir(); });
  // The monitors a test wants before the first window appears.
  if (const char* m = std::getenv("ZENIRA_UZAK_MONITORLER")) {
    auto liste = betikli::json::parse(m, nullptr, false);
    if (auto neden = p->monitorleriAyarla(liste); !neden.empty())
      metin::gunluk("zenira-uzak: ZENIRA_UZAK_MONITORLER ignored: " + neden);
  }
  return p;
}
