// zenira-uzak: the whole system on the scripted backend, driven over standard
// input and output by a test, a benchmark or a person.
#include "app/ana.h"
#include "platform/scripted/surucu.h"

std::unique_ptr<platform::Platform> platform::arkaUcOlustur() {
  auto& s = betikli::Surucu::baslat();
  return std::make_unique<betikli::Betikli>([&s](const betikli::json& o, betikli::Tur t) { return s.isle(o, t); });
}
