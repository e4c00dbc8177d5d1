/*
 * Turns the platform's answer about the WebView2 runtime into a version, an error or neither, and
 * judges from the version whether the runtime is new enough.
 */
#include "host/calisma_zamani.h"

#include <cstdio>

#include "platform/platform.h"

namespace calismaZamani {

Surum GetInstalledVersion() {
  auto c = platform::simdiki().calismaZamaniSurumu();
  if (!c.yukleyiciHatasi.empty()) return {"", c.yukleyiciHatasi, true};
  if (c.kod == 0) return {c.surum, ""};
  // Only the low 16 bits are compared, so 0x80070002 counts as 2.
  if ((c.kod & 0xFFFF) == 2) return {"", ""};  // file not found: no runtime
  char hata[96];
  std::snprintf(hata, sizeof hata, "GetAvailableCoreWebView2BrowserVersionString returned HRESULT 0x%X", c.kod);
  return {"", hata};
}

bool calismaZamaniYeniMi() {
  auto s = GetInstalledVersion();
  if (!s.hata.empty() || s.surum.empty()) return false;
  unsigned long long ana = 0;
  size_t i = 0;
  // Reads up to the first non-digit: "120.0.1" gives 120, which is above 99.
  for (; i < s.surum.size() && s.surum[i] >= '0' && s.surum[i] <= '9'; ++i) {
    ana = ana * 10 + static_cast<unsigned>(s.surum[i] - '0');
    if (ana > 1000000) break;  // already far past the threshold; avoid overflow
  }
  return i > 0 && ana > 99;
}

}  // namespace calismaZamani
