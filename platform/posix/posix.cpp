#include "platform/posix/posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace posix {

namespace {
std::string hata(const char* islem, const std::string& yol, int kod) {
  return std::string(islem) + " " + yol + ": " + std::strerror(kod);
}
}  // namespace

std::optional<std::string> PosixTaban::ortam(const std::string& ad) {
  const char* v = std::getenv(ad.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

void PosixTaban::ortamAyarla(const std::string& ad, const std::string& deger) {
  ::setenv(ad.c_str(), deger.c_str(), 1);
}

std::string PosixTaban::calisanDosya() {
  char yol[4096];
  ssize_t n = ::readlink("/proc/self/exe", yol, sizeof yol - 1);
  return n > 0 ? std::string(yol, static_cast<size_t>(n)) : std::string();
}

uint32_t PosixTaban::surecNumarasi() { return static_cast<uint32_t>(::getpid()); }

platform::DosyaTuru PosixTaban::dosyaTuru(const std::string& yol) {
  struct stat st {};
  if (yol.empty() || ::stat(yol.c_str(), &st) != 0) return platform::DosyaTuru::yok;
  return S_ISDIR(st.st_mode) ? platform::DosyaTuru::klasor : platform::DosyaTuru::dosya;
}

std::optional<std::string> PosixTaban::dosyaOku(const std::string& yol) {
  int fd = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string veri;
  veri.reserve(static_cast<size_t>(st.st_size));
  char tampon[65536];
  for (;;) {
    ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    veri.append(tampon, static_cast<size_t>(n));
  }
  ::close(fd);
  return veri;
}

std::string PosixTaban::dosyaYaz(const std::string& yol, const std::string& veri, bool kalici) {
  int fd = ::open(yol.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return hata("open", yol, errno);
  size_t yazilan = 0;
  while (yazilan < veri.size()) {
    ssize_t n = ::write(fd, veri.data() + yazilan, veri.size() - yazilan);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int h = errno;
      ::close(fd);
      return hata("write", yol, h);
    }
    yazilan += static_cast<size_t>(n);
  }
  if (kalici && ::fsync(fd) != 0) {
    int h = errno;
    ::close(fd);
    return hata("sync", yol, h);
  }
  if (::close(fd) != 0) return hata("close", yol, errno);
  return "";
}

std::string PosixTaban::yenidenAdlandir(const std::string& eski, const std::string& yeni) {
  return ::rename(eski.c_str(), yeni.c_str()) == 0 ? "" : hata("rename", eski, errno);
}

std::string PosixTaban::dosyaSil(const std::string& yol) {
  return ::unlink(yol.c_str()) == 0 ? "" : hata("remove", yol, errno);
}

std::string PosixTaban::dosyaKipiniKopyala(const std::string& kaynak, const std::string& hedef) {
  struct stat st {};
  if (::stat(kaynak.c_str(), &st) != 0) return hata("stat", kaynak, errno);
  return ::chmod(hedef.c_str(), st.st_mode & 07777) == 0 ? "" : hata("chmod", hedef, errno);
}

std::string PosixTaban::klasorOlustur(const std::string& yol) {
  std::error_code e;
  std::filesystem::create_directories(yol, e);
  return e ? "mkdir " + yol + ": " + e.message() : "";
}

std::optional<std::vector<std::string>> PosixTaban::klasorListele(const std::string& yol) {
  std::error_code e;
  std::vector<std::string> adlar;
  for (std::filesystem::directory_iterator it(yol, e), son; !e && it != son; it.increment(e))
    adlar.push_back(it->path().filename().string());
  if (e) return std::nullopt;
  return adlar;
}

std::string PosixTaban::klasorSilTumu(const std::string& yol) {
  std::error_code e;
  std::filesystem::remove_all(yol, e);
  return e ? "remove " + yol + ": " + e.message() : "";
}

// POSIX: the old file is linked to the backup name first, so at no moment is the
// target missing; then the new file is renamed over it, and the folder synced.
// Only that last rename decides success.
std::string PosixTaban::dosyaDegistirYedekli(const std::string& hedef, const std::string& yeni,
                                             const std::string& yedek) {
  // A backup that cannot be made (no hard links on this file system, a folder in the
  // way) must not stop the new text from being stored.
  if (::access(hedef.c_str(), F_OK) == 0) {
    // Named after the caller's own temporary file, so that no two writers share it.
    std::string gecici = yeni + ".yedek";
    ::unlink(gecici.c_str());
    // A rename onto another link of the same file (another writer's backup of this
    // very text) changes nothing and leaves the name, so it goes in every case.
    if (::link(hedef.c_str(), gecici.c_str()) == 0) {
      ::rename(gecici.c_str(), yedek.c_str());
      ::unlink(gecici.c_str());
    }
  }
  if (::rename(yeni.c_str(), hedef.c_str()) != 0) return hata("rename", yeni, errno);
  std::string klasor = std::filesystem::path(hedef).parent_path().string();
  int fd = ::open(klasor.empty() ? "." : klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return "";
}

// flock, not fcntl: its lock belongs to the open file, so two holders in one process
// exclude each other as two processes do.
std::string PosixTaban::dosyaKilitle(const std::string& yol, intptr_t& kilit) {
  int fd = ::open(yol.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return hata("open", yol, errno);
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    int h = errno;
    ::close(fd);
    return hata("lock", yol, h);
  }
  kilit = fd;
  return "";
}

std::string PosixTaban::dosyaKilitleDene(const std::string& yol, intptr_t& kilit, bool& alindi) {
  alindi = false;
  int fd = ::open(yol.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return hata("open", yol, errno);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int h = errno;
    if (h == EINTR) continue;
    ::close(fd);
    return h == EWOULDBLOCK ? "" : hata("lock", yol, h);
  }
  kilit = fd;
  alindi = true;
  return "";
}

void PosixTaban::kilidiAc(intptr_t kilit) { ::close(static_cast<int>(kilit)); }

bool PosixTaban::surecYasiyor(uint32_t numara) {
  if (numara == 0 || numara > 0x7FFFFFFF) return false;
  return ::kill(static_cast<pid_t>(numara), 0) == 0 || errno == EPERM;
}

}  // namespace posix
