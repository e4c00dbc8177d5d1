// What the system asks of the installed WebView2 runtime.
#pragma once

#include <string>

namespace calismaZamani {

struct Surum {
  std::string surum;  // empty: no runtime installed
  std::string hata;   // set: the loader could not be asked
  // The loader itself could not be loaded (missing, unwritable folder, not a
  // loader): a fault of this copy of the program, not a missing runtime.
  bool yukleyiciYok = false;
};

// The installed runtime's version through the loader.
Surum GetInstalledVersion();

// Whether the runtime is new enough (major version 100 on) for the last two
// lock-down settings.
bool calismaZamaniYeniMi();

}  // namespace calismaZamani
