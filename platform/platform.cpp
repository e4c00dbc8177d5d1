#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::unique_ptr<Platform>& tek() {
  static std::unique_ptr<Platform> p;
  return p;
}
}  // namespace

Platform& simdiki() {
  auto& p = tek();
  if (!p) {
    std::fputs("platform: no backend set\n", stderr);
    std::abort();
  }
  return *p;
}

void kur(std::unique_ptr<Platform> p) { tek() = std::move(p); }

}  // namespace platform
