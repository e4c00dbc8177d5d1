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

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace platform {

std::jthread Platform::gorevBaslat(std::function<void(std::stop_token)> is) { return std::jthread(std::move(is)); }

bool Platform::bekle(std::stop_token dur, std::chrono::milliseconds sure) {
  std::mutex m;
  std::condition_variable_any cv;
  std::unique_lock<std::mutex> k(m);
  return !cv.wait_for(k, dur, sure, [] { return false; }) && !dur.stop_requested();
}

}  // namespace platform

namespace platform {

std::optional<std::vector<std::string>> Platform::klasorListele(const std::string& yol) {
  std::error_code e;
  std::vector<std::string> adlar;
  for (std::filesystem::directory_iterator it(yol, e), son; !e && it != son; it.increment(e))
    adlar.push_back(it->path().filename().string());
  if (e) return std::nullopt;
  return adlar;
}

std::string Platform::klasorSilTumu(const std::string& yol) {
  std::error_code e;
  std::filesystem::remove_all(yol, e);
  return e ? "remove " + yol + ": " + e.message() : "";
}

// POSIX: the old file is linked to the backup name first, so at no moment is the
// target missing; then the new file is renamed over it, and the folder synced.
// Only that last rename decides success.
std::string Platform::dosyaDegistirYedekli(const std::string& hedef, const std::string& yeni,
                                           const std::string& yedek) {
  // A backup that cannot be made (no hard links on this file system, a folder in the
  // way) must not stop the new text from being stored.
  if (::access(hedef.c_str(), F_OK) == 0) {
    std::string gecici = yedek + ".yeni";
    ::unlink(gecici.c_str());
    if (::link(hedef.c_str(), gecici.c_str()) == 0 && ::rename(gecici.c_str(), yedek.c_str()) != 0)
      ::unlink(gecici.c_str());
  }
  if (::rename(yeni.c_str(), hedef.c_str()) != 0) return "rename " + yeni + ": " + std::strerror(errno);
  std::string klasor = std::filesystem::path(hedef).parent_path().string();
  int fd = ::open(klasor.empty() ? "." : klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return "";
}

}  // namespace platform
