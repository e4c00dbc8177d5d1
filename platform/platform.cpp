#include "platform/platform.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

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

std::vector<std::string> Platform::tokenlar(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::jthread Platform::gorevBaslat(std::function<void(std::stop_token)> is) { return std::jthread(std::move(is)); }

bool Platform::bekle(std::stop_token dur, std::chrono::milliseconds sure) {
  std::mutex m;
  std::condition_variable_any cv;
  std::unique_lock<std::mutex> k(m);
  return !cv.wait_for(k, dur, sure, [] { return false; }) && !dur.stop_requested();
}

}  // namespace platform
