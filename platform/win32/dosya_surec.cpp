// Files, processes, the environment and the running executable, through the wide
// Win32 calls (paths are UTF-8 in the program and UTF-16 here).
#include <vector>

#include "platform/win32/win32_arka.h"
#include "temel/komut_satiri.h"
#include "temel/metin.h"

namespace win32arka {

std::wstring genis(const std::string& s) {
  auto u = metin::u16(s);
  return u ? std::wstring(u->begin(), u->end()) : std::wstring();
}

std::string dar(const wchar_t* s) {
  if (!s) return {};
  return metin::u8(std::u16string_view(reinterpret_cast<const char16_t*>(s)));
}

std::string sistemHatasi(const char* islem, const std::string& yol, DWORD kod) {
  wchar_t* ileti = nullptr;
  DWORD n =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, kod, 0, reinterpret_cast<wchar_t*>(&ileti), 0, nullptr);
  std::string metin = n ? dar(ileti) : "error " + std::to_string(kod);
  if (ileti) ::LocalFree(ileti);
  while (!metin.empty() && (metin.back() == '\n' || metin.back() == '\r' || metin.back() == ' ' || metin.back() == '.'))
    metin.pop_back();
  return std::string(islem) + " " + yol + ": " + metin;
}

FARPROC sistemIslevi(const wchar_t* dll, const char* ad) {
  HMODULE m = ::LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return m ? ::GetProcAddress(m, ad) : nullptr;
}

namespace {

std::wstring modulYolu() {
  std::wstring y(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, y.data(), static_cast<DWORD>(y.size()));
    if (n == 0) return {};
    if (n < y.size()) {
      y.resize(n);
      return y;
    }
    y.resize(y.size() * 2);
  }
}

// A handle that closes itself.
struct Tutamak {
  HANDLE h = INVALID_HANDLE_VALUE;
  explicit Tutamak(HANDLE t) : h(t) {}
  ~Tutamak() {
    if (h != INVALID_HANDLE_VALUE && h != nullptr) ::CloseHandle(h);
  }
  Tutamak(const Tutamak&) = delete;
  Tutamak& operator=(const Tutamak&) = delete;
  bool gecerli() const { return h != INVALID_HANDLE_VALUE && h != nullptr; }
};

}  // namespace

std::wstring calisanKlasor() {
  std::wstring y = modulYolu();
  auto i = y.find_last_of(L"\\/");
  return i == std::wstring::npos ? std::wstring() : y.substr(0, i + 1);
}

std::string Win32Arka::calisanDosya() { return dar(modulYolu().c_str()); }

uint32_t Win32Arka::surecNumarasi() { return ::GetCurrentProcessId(); }

std::vector<std::string> Win32Arka::tokenlar(int, char**) {
  int n = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  std::vector<std::string> t;
  if (!argv) return t;
  for (int i = 1; i < n; ++i) t.push_back(dar(argv[i]));
  ::LocalFree(argv);
  return t;
}

// ---- Environment ----

std::optional<std::string> Win32Arka::ortam(const std::string& ad) {
  std::wstring a = genis(ad);
  ::SetLastError(0);
  DWORD n = ::GetEnvironmentVariableW(a.c_str(), nullptr, 0);
  if (n == 0) {
    if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring d(n, L'\0');
  n = ::GetEnvironmentVariableW(a.c_str(), d.data(), n);
  d.resize(n);
  return dar(d.c_str());
}

void Win32Arka::ortamAyarla(const std::string& ad, const std::string& deger) {
  ::SetEnvironmentVariableW(genis(ad).c_str(), genis(deger).c_str());
}

std::string Win32Arka::evKlasoru() { return ortam("USERPROFILE").value_or(""); }

// The shell's own answer follows a desktop redirected by policy or moved to OneDrive.
std::string Win32Arka::masaustuKlasoru() {
  static constexpr GUID FOLDERID_Desktop = {
      0xB4BFCC3A, 0xDB2C, 0x424C, {0xB0, 0x29, 0x7F, 0xE9, 0x9A, 0x87, 0xC6, 0x41}};
  using Islev = HRESULT(WINAPI*)(const GUID&, DWORD, HANDLE, PWSTR*);
  static auto bilinen = sistemIslevi<Islev>(L"shell32.dll", "SHGetKnownFolderPath");
  if (!bilinen) return {};
  PWSTR yol = nullptr;
  std::string sonuc;
  if (SUCCEEDED(bilinen(FOLDERID_Desktop, 0, nullptr, &yol)) && yol) sonuc = dar(yol);
  if (yol) ::CoTaskMemFree(yol);
  return sonuc;
}

std::string Win32Arka::geciciKlasor() {
  wchar_t y[MAX_PATH + 1];
  DWORD n = ::GetTempPathW(MAX_PATH + 1, y);
  if (n == 0 || n > MAX_PATH) return {};
  if (n > 3 && y[n - 1] == L'\\') y[n - 1] = 0;
  return dar(y);
}

// ---- Files ----

platform::DosyaTuru Win32Arka::dosyaTuru(const std::string& yol) {
  if (yol.empty()) return platform::DosyaTuru::yok;
  DWORD a = ::GetFileAttributesW(genis(yol).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return platform::DosyaTuru::yok;
  return (a & FILE_ATTRIBUTE_DIRECTORY) ? platform::DosyaTuru::klasor : platform::DosyaTuru::dosya;
}

std::optional<std::string> Win32Arka::dosyaOku(const std::string& yol) {
  Tutamak f(::CreateFileW(genis(yol).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f.gecerli()) return std::nullopt;
  LARGE_INTEGER boy{};
  if (!::GetFileSizeEx(f.h, &boy)) return std::nullopt;
  std::string veri;
  veri.reserve(static_cast<size_t>(boy.QuadPart));
  char tampon[65536];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(f.h, tampon, sizeof tampon, &n, nullptr)) return std::nullopt;
    if (n == 0) break;
    veri.append(tampon, n);
  }
  return veri;
}

std::string Win32Arka::dosyaYaz(const std::string& yol, const std::string& veri, bool kalici) {
  Tutamak f(::CreateFileW(genis(yol).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f.gecerli()) return sistemHatasi("open", yol, ::GetLastError());
  size_t yazilan = 0;
  while (yazilan < veri.size()) {
    DWORD parca = static_cast<DWORD>(std::min<size_t>(veri.size() - yazilan, 1u << 24));
    DWORD n = 0;
    if (!::WriteFile(f.h, veri.data() + yazilan, parca, &n, nullptr))
      return sistemHatasi("write", yol, ::GetLastError());
    yazilan += n;
  }
  if (kalici && !::FlushFileBuffers(f.h)) return sistemHatasi("sync", yol, ::GetLastError());
  return "";
}

std::string Win32Arka::yenidenAdlandir(const std::string& eski, const std::string& yeni) {
  if (::MoveFileExW(genis(eski).c_str(), genis(yeni).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return "";
  return sistemHatasi("rename", eski, ::GetLastError());
}

std::string Win32Arka::dosyaSil(const std::string& yol) {
  return ::DeleteFileW(genis(yol).c_str()) ? "" : sistemHatasi("remove", yol, ::GetLastError());
}

// A copy made from the program's bytes starts like the original: Windows decides by
// the name, and there is no mode to carry over.
std::string Win32Arka::dosyaKipiniKopyala(const std::string&, const std::string&) { return ""; }

std::string Win32Arka::klasorOlustur(const std::string& yol) {
  std::wstring y = genis(yol);
  if (y.empty()) return "mkdir: empty path";
  // Each missing folder from the top down; the root and existing folders are passed over.
  for (size_t i = 0; i <= y.size(); ++i) {
    if (i < y.size() && y[i] != L'\\' && y[i] != L'/') continue;
    std::wstring parca = y.substr(0, i);
    if (parca.empty() || parca.back() == L':' || parca == L"\\" || parca == L"\\\\") continue;
    DWORD a = ::GetFileAttributesW(parca.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (!::CreateDirectoryW(parca.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
      return sistemHatasi("mkdir", dar(parca.c_str()), ::GetLastError());
  }
  DWORD a = ::GetFileAttributesW(y.c_str());
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY))
    return sistemHatasi("mkdir", yol, ERROR_DIRECTORY);
  return "";
}

std::optional<std::vector<std::string>> Win32Arka::klasorListele(const std::string& yol) {
  WIN32_FIND_DATAW d;
  HANDLE h = ::FindFirstFileW((genis(yol) + L"\\*").c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<std::string> adlar;
  do {
    std::wstring ad = d.cFileName;
    if (ad != L"." && ad != L"..") adlar.push_back(dar(ad.c_str()));
  } while (::FindNextFileW(h, &d));
  ::FindClose(h);
  return adlar;
}

namespace {
// Deletes a folder tree; read-only files go too. Links to folders are removed,
// never followed.
bool agacSil(const std::wstring& klasor, DWORD& hata) {
  WIN32_FIND_DATAW d;
  HANDLE h = ::FindFirstFileW((klasor + L"\\*").c_str(), &d);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::wstring ad = d.cFileName;
      if (ad == L"." || ad == L"..") continue;
      std::wstring yol = klasor + L"\\" + ad;
      bool klasorMu = d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
      bool baglanti = d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
      if (d.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        ::SetFileAttributesW(yol.c_str(), d.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
      bool tamam =
          klasorMu ? (baglanti ? ::RemoveDirectoryW(yol.c_str()) : agacSil(yol, hata)) : ::DeleteFileW(yol.c_str());
      if (!tamam && !hata) hata = ::GetLastError();
    } while (::FindNextFileW(h, &d));
    ::FindClose(h);
  }
  if (!::RemoveDirectoryW(klasor.c_str())) {
    if (!hata) hata = ::GetLastError();
    return false;
  }
  return true;
}
}  // namespace

std::string Win32Arka::klasorSilTumu(const std::string& yol) {
  std::wstring y = genis(yol);
  if (::GetFileAttributesW(y.c_str()) == INVALID_FILE_ATTRIBUTES) return "";  // nothing to remove
  DWORD hata = 0;
  if (agacSil(y, hata)) return "";
  return sistemHatasi("remove", yol, hata);
}

// ReplaceFileW keeps the document under its name at every moment and turns the old
// one into the backup. Its partial failures, as documented:
//  ERROR_UNABLE_TO_REMOVE_REPLACED: nothing was changed (the backup could not be
//    made); a backup must not stop the new text, so it is tried again without one;
//  ERROR_UNABLE_TO_MOVE_REPLACEMENT: nothing was changed; the write failed;
//  ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: the old document is already the backup and
//    the new one still under its own name: moving it into place finishes the job.
std::string Win32Arka::dosyaDegistirYedekli(const std::string& hedef, const std::string& yeni,
                                            const std::string& yedek) {
  std::wstring h = genis(hedef), y = genis(yeni), b = genis(yedek);
  DWORD a = ::GetFileAttributesW(h.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    if (::MoveFileExW(y.c_str(), h.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return "";
    return sistemHatasi("rename", yeni, ::GetLastError());
  }
  if (::ReplaceFileW(h.c_str(), y.c_str(), b.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) return "";
  DWORD kod = ::GetLastError();
  if (kod == ERROR_UNABLE_TO_REMOVE_REPLACED &&
      ::ReplaceFileW(h.c_str(), y.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
    return "";
  if (kod == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
    if (::MoveFileExW(y.c_str(), h.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return "";
    kod = ::GetLastError();
  }
  return sistemHatasi("replace", hedef, kod);
}

namespace {
// LockFileEx on the first byte: the lock belongs to the handle, so two holders in one
// process exclude each other as two processes do; a process that ends lets it go.
// Without waiting, a lock another holder has answers ERROR_LOCK_VIOLATION.
std::string kilitle(const std::string& yol, intptr_t& kilit, bool bekle, bool& alindi) {
  alindi = false;
  HANDLE h = ::CreateFileW(genis(yol).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return sistemHatasi("open", yol, ::GetLastError());
  OVERLAPPED o{};
  DWORD bayrak = LOCKFILE_EXCLUSIVE_LOCK | (bekle ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  if (!::LockFileEx(h, bayrak, 0, 1, 0, &o)) {
    DWORD kod = ::GetLastError();
    ::CloseHandle(h);
    return !bekle && kod == ERROR_LOCK_VIOLATION ? "" : sistemHatasi("lock", yol, kod);
  }
  kilit = reinterpret_cast<intptr_t>(h);
  alindi = true;
  return "";
}
}  // namespace

std::string Win32Arka::dosyaKilitle(const std::string& yol, intptr_t& kilit) {
  bool alindi;
  return kilitle(yol, kilit, true, alindi);
}

std::string Win32Arka::dosyaKilitleDene(const std::string& yol, intptr_t& kilit, bool& alindi) {
  return kilitle(yol, kilit, false, alindi);
}

void Win32Arka::kilidiAc(intptr_t kilit) {
  HANDLE h = reinterpret_cast<HANDLE>(kilit);
  OVERLAPPED o{};
  ::UnlockFileEx(h, 0, 1, 0, &o);
  ::CloseHandle(h);
}

bool Win32Arka::surecYasiyor(uint32_t numara) {
  HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, numara);
  if (!h) return ::GetLastError() == ERROR_ACCESS_DENIED;
  bool calisiyor = ::WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  ::CloseHandle(h);
  return calisiyor;
}

// ---- Processes ----

namespace {

// A program named without a folder is looked for in the folders of PATH only:
// never beside the executable (a download folder) nor in the working folder,
// where anyone could have put a program of that name.
std::wstring programYolu(const std::string& program) {
  std::wstring p = genis(program);
  if (p.find_first_of(L"\\/:") != std::wstring::npos) return p;
  DWORD n = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(n, L'\0');
  if (n) path.resize(::GetEnvironmentVariableW(L"PATH", path.data(), n));
  wchar_t bulunan[MAX_PATH];
  DWORD k = ::SearchPathW(path.c_str(), p.c_str(), L".exe", MAX_PATH, bulunan, nullptr);
  if (k == 0 || k >= MAX_PATH) return {};
  return bulunan;
}

}  // namespace

platform::SurecSonucu Win32Arka::surecBaslat(const platform::SurecIstegi& istek) {
  std::wstring program = programYolu(istek.program);
  if (program.empty()) return {sistemHatasi("start", istek.program, ERROR_FILE_NOT_FOUND), 0};
  // The program's own name first, as every program expects it; then the arguments.
  std::string kuyruk = istek.komutSatiri.empty() ? komutSatiri(istek.argumanlar) : istek.komutSatiri;
  std::wstring satir = genis(komutSatiriArgumani(dar(program.c_str())) + (kuyruk.empty() ? "" : " " + kuyruk));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  DWORD bayrak = CREATE_UNICODE_ENVIRONMENT;
  if (istek.gizli) {
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = platform::SW_HIDE;
    bayrak |= CREATE_NO_WINDOW;
  }
  PROCESS_INFORMATION pi{};
  std::wstring klasor = genis(istek.calismaKlasoru);
  if (!::CreateProcessW(program.c_str(), satir.data(), nullptr, nullptr, FALSE, bayrak, nullptr,
                        klasor.empty() ? nullptr : klasor.c_str(), &si, &pi))
    return {sistemHatasi("start", istek.program, ::GetLastError()), 0};
  ::CloseHandle(pi.hThread);
  platform::SurecSonucu s;
  if (istek.bekle) {
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD kod = 0;
    ::GetExitCodeProcess(pi.hProcess, &kod);
    s.cikisKodu = static_cast<int>(kod);
  }
  ::CloseHandle(pi.hProcess);
  return s;
}

}  // namespace win32arka
