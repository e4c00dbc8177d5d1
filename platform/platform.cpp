/*
 * Keeps the process's single backend and gives Platform its shared behaviour on top of the
 * backend's own virtual calls. kur() must run before simdiki(), which aborts otherwise. A file
 * replacement passes from geciciYaz to geciciYerlestir, and a non-empty error text stops it.
 */
#include "platform/platform.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {
// Built on first call, so kur() works even during static initialisation.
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

// Destroys the earlier backend, so references simdiki() gave out before end here.
void kur(std::unique_ptr<Platform> p) { tek() = std::move(p); }

std::vector<std::string> Platform::tokenlar(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::string Platform::dosyaDegistir(const std::string& hedef, const std::string& veri, const std::string& yedek) {
  auto [gecici, hata] = geciciYaz(hedef, veri);
  return hata.empty() ? geciciYerlestir(hedef, gecici, yedek) : hata;
}

std::pair<std::string, std::string> Platform::geciciYaz(const std::string& hedef, const std::string& veri) {
  static std::atomic<uint64_t> sayac{0};
  // Process 412's first write to a.json goes to a.json.412-1.tmp; the same folder lets a rename
  // place it.
  std::string gecici = hedef + "." + std::to_string(surecNumarasi()) + "-" + std::to_string(++sayac) + ".tmp";
  std::string hata = dosyaYaz(gecici, veri, true);
  if (!hata.empty()) dosyaSil(gecici);  // may never have been made; nothing to tell
  return {std::move(gecici), std::move(hata)};
}

std::string Platform::geciciYerlestir(const std::string& hedef, const std::string& gecici, const std::string& yedek) {
  std::string hata = yedek.empty() ? yenidenAdlandir(gecici, hedef) : dosyaDegistirYedekli(hedef, gecici, yedek);
  if (!hata.empty()) dosyaSil(gecici);
  return hata;
}

std::jthread Platform::gorevBaslat(std::function<void(std::stop_token)> is) { return std::jthread(std::move(is)); }

bool Platform::bekle(std::stop_token dur, std::chrono::milliseconds sure) {
  std::mutex m;
  std::condition_variable_any cv;
  std::unique_lock<std::mutex> k(m);
  // Nothing notifies cv and the predicate stays false, so only the timeout or a stop ends the
  // wait; stop_requested() tells which.
  return !cv.wait_for(k, dur, sure, [] { return false; }) && !dur.stop_requested();
}

}  // namespace platform
