// The Windows tests' helper, run under Wine by tests/windows/wine_test.py; never shipped.
//   yardimci mesajkutusu <cikti.json> <saniye>  waits for a message box of another process
//                                               and writes its title, text and buttons
//   yardimci dugme <baslik> <dugme kimligi>     presses a button of that box
//   yardimci tablo <tablo.json> <cikti.json>    starts itself once per row of arguments through
//                                               the product's process start and writes what
//                                               CommandLineToArgvW gave back
//   yardimci argv <cikti.json> <arguman>...     writes its own arguments as Windows parsed them
//   yardimci sil <klasor>                       the product's delayed folder removal (cmd /C)
//   yardimci tut <dosya> <ms>                   holds the file open, as Windows holds a running
//                                               executable: it cannot be deleted meanwhile
//   yardimci kilitli <isaret> <gunluk> <ilk> <metin>
//                                               stores <ilk> as urunler, takes the document's
//                                               lock (then writes <isaret>), waits until the
//                                               loader double's <gunluk> shows a page message
//                                               arriving, stores <metin> and lets go: another
//                                               writer of the document in between must wait
// Copied into the Wine prefix as rundll32.exe, it records its command line to the
// file named by ZENIRA_KAYIT instead. As powershell.exe it records it too and then
// plays Windows PowerShell's -Command for the shortcut scripts (powershellOyna).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "install/kurulum.h"
#include "local/belge.h"
#include "platform/win32/win32_arka.h"
#include "temel/metin.h"

using json = nlohmann::json;
using win32arka::dar;
using win32arka::genis;

namespace {

std::vector<std::string> argumanlar() {
  int n = 0;
  wchar_t** a = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(dar(a[i]));
  ::LocalFree(a);
  return v;
}

void yaz(const std::string& yol, const json& j) {
  std::ofstream(std::filesystem::path(genis(yol)), std::ios::binary) << j.dump(-1, ' ', false) << "\n";
}

struct Kutu {
  HWND h = nullptr;
};

BOOL CALLBACK kutuAra(HWND h, LPARAM l) {
  wchar_t sinif[32] = {};
  ::GetClassNameW(h, sinif, 32);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(h, &pid);
  if (std::wstring(sinif) == L"#32770" && pid != ::GetCurrentProcessId() && ::IsWindowVisible(h)) {
    reinterpret_cast<Kutu*>(l)->h = h;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK cocuk(HWND h, LPARAM l) {
  auto* j = reinterpret_cast<json*>(l);
  wchar_t sinif[32] = {}, metin[2048] = {};
  ::GetClassNameW(h, sinif, 32);
  ::GetWindowTextW(h, metin, 2048);
  LONG stil = ::GetWindowLongW(h, GWL_STYLE);
  std::wstring s = sinif;
  if (_wcsicmp(sinif, L"Button") == 0) {
    (*j)["dugmeler"].push_back({{"kimlik", ::GetDlgCtrlID(h)}, {"metin", dar(metin)}});
  } else if (_wcsicmp(sinif, L"Static") == 0) {
    if ((stil & SS_TYPEMASK) == SS_ICON)
      (*j)["simge"] = true;
    else if (metin[0])
      (*j)["metin"] = dar(metin);
  }
  return TRUE;
}

HWND kutuBekle(int saniye) {
  for (int i = 0; i < saniye * 10; ++i) {
    Kutu k;
    ::EnumWindows(kutuAra, reinterpret_cast<LPARAM>(&k));
    if (k.h) return k.h;
    ::Sleep(100);
  }
  return nullptr;
}

int kaydet(const std::vector<std::string>& a) {
  wchar_t yol[1024];
  DWORD n = ::GetEnvironmentVariableW(L"ZENIRA_KAYIT", yol, 1024);
  if (!n || n >= 1024) return 0;
  json j = {{"komutSatiri", dar(::GetCommandLineW())}, {"argv", a}};
  std::ofstream(std::filesystem::path(yol), std::ios::binary | std::ios::app) << j.dump(-1, ' ', false) << "\n";
  return 0;
}

// The statements of a script, split at the semicolons outside single-quoted
// strings ('' inside one is a quote).
std::vector<std::string> ifadeler(const std::string& betik) {
  std::vector<std::string> v;
  std::string simdiki;
  bool tirnakta = false;
  for (char c : betik) {
    if (c == '\'') tirnakta = !tirnakta;
    if (c == ';' && !tirnakta) {
      v.push_back(simdiki);
      simdiki.clear();
    } else {
      simdiki += c;
    }
  }
  if (!simdiki.empty()) v.push_back(simdiki);
  return v;
}

// The first single-quoted string of a statement, its doubled quotes made single.
std::string tirnakIci(const std::string& s) {
  auto i = s.find('\'');
  if (i == std::string::npos) return {};
  std::string o;
  for (size_t j = i + 1; j < s.size(); ++j) {
    if (s[j] == '\'') {
      if (j + 1 < s.size() && s[j + 1] == '\'') {
        o += '\'';
        ++j;
        continue;
      }
      break;
    }
    o += s[j];
  }
  return o;
}

// Windows PowerShell's -Command as far as the shortcut scripts need it: each
// $k.Save() writes the shortcut named by the $w.CreateShortcut before it (a plain
// file here), and fails when the folder is missing or the path holds the text
// ZENIRA_PS_BOZUK. A failure ends the script only under
// $ErrorActionPreference='Stop'; otherwise the exit code is that of the last
// statement (1 when it failed, else 0), as PowerShell answers.
int powershellOyna(const std::vector<std::string>& a) {
  std::string betik;
  for (size_t i = 1; i + 1 < a.size(); ++i)
    if (_stricmp(a[i].c_str(), "-Command") == 0) betik = a[i + 1];
  wchar_t b[1024];
  DWORD n = ::GetEnvironmentVariableW(L"ZENIRA_PS_BOZUK", b, 1024);
  std::string bozuk = n && n < 1024 ? dar(b) : "";
  bool dur = false, sonBasarisiz = false;
  std::string kisayol;
  for (std::string ifade : ifadeler(betik)) {
    while (!ifade.empty() && ifade.front() == ' ') ifade.erase(0, 1);
    sonBasarisiz = false;
    if (ifade == "$ErrorActionPreference='Stop'") {
      dur = true;
    } else if (ifade.rfind("$k=$w.CreateShortcut(", 0) == 0) {
      kisayol = tirnakIci(ifade);
    } else if (ifade == "$k.Save()") {
      bool tamam = bozuk.empty() || kisayol.find(bozuk) == std::string::npos;
      if (tamam) {
        std::ofstream f(std::filesystem::path(genis(kisayol)), std::ios::binary);
        tamam = static_cast<bool>(f << "lnk");
      }
      if (!tamam) {
        std::fprintf(stderr, "Save failed: %s\n", kisayol.c_str());
        if (dur) return 1;
        sonBasarisiz = true;
      }
    }
  }
  return sonBasarisiz ? 1 : 0;
}

}  // namespace

int main() {
  auto a = argumanlar();
  std::wstring ben = genis(a.empty() ? "" : a[0]);
  std::wstring ad = ben.substr(ben.find_last_of(L"\\/") + 1);
  if (_wcsicmp(ad.c_str(), L"rundll32.exe") == 0 || _wcsicmp(ad.c_str(), L"rundll32") == 0) return kaydet(a);
  if (_wcsicmp(ad.c_str(), L"powershell.exe") == 0 || _wcsicmp(ad.c_str(), L"powershell") == 0) {
    kaydet(a);
    return powershellOyna(a);
  }
  if (a.size() < 2) return 2;
  const std::string& is = a[1];

  if (is == "argv" && a.size() >= 3) {
    yaz(a[2], json(std::vector<std::string>(a.begin() + 3, a.end())));
    return 0;
  }
  if (is == "mesajkutusu" && a.size() >= 4) {
    HWND h = kutuBekle(std::stoi(a[3]));
    if (!h) return 1;
    ::Sleep(300);  // let it finish drawing
    wchar_t baslik[512] = {};
    ::GetWindowTextW(h, baslik, 512);
    json j = {{"baslik", dar(baslik)}, {"metin", ""}, {"simge", false}, {"dugmeler", json::array()}};
    ::EnumChildWindows(h, cocuk, reinterpret_cast<LPARAM>(&j));
    yaz(a[2], j);
    return 0;
  }
  if (is == "dugme" && a.size() >= 3) {
    HWND h = kutuBekle(10);
    if (!h) return 1;
    ::PostMessageW(h, WM_COMMAND, MAKEWPARAM(std::stoi(a[2]), BN_CLICKED), 0);
    return 0;
  }
  if (is == "tablo" && a.size() >= 4) {
    std::ifstream g(std::filesystem::path(genis(a[2])), std::ios::binary);
    json tablo = json::parse(g);
    platform::kur(std::make_unique<win32arka::Win32Arka>());
    std::wstring gecici = genis(platform::simdiki().geciciKlasor()) + L"\\zenira-argv.json";
    json sonuc = json::array();
    for (const auto& satir : tablo) {
      platform::SurecIstegi istek;
      istek.program = dar(ben.c_str());
      istek.argumanlar = {"argv", dar(gecici.c_str())};
      for (const auto& x : satir) istek.argumanlar.push_back(x.get<std::string>());
      istek.gizli = true;
      istek.bekle = true;
      ::DeleteFileW(gecici.c_str());
      auto s = platform::simdiki().surecBaslat(istek);
      json okunan = nullptr;
      std::ifstream o(std::filesystem::path(gecici), std::ios::binary);
      if (o) okunan = json::parse(o, nullptr, false);
      sonuc.push_back({{"beklenen", satir}, {"okunan", okunan}, {"hata", s.hata}, {"cikis", s.cikisKodu}});
    }
    yaz(a[3], sonuc);
    return 0;
  }
  if (is == "kilitli" && a.size() >= 6) {
    platform::kur(std::make_unique<win32arka::Win32Arka>());
    auto& P = platform::simdiki();
    if (!veriYaz("urunler", a[4])) return 1;
    std::string kilitYolu = yerel::kilitYolu("urunler");
    P.klasorOlustur(kilitYolu.substr(0, kilitYolu.find_last_of("\\/")));
    platform::DosyaKilidi kilit(P, kilitYolu);
    if (!kilit.hata().empty()) return 1;
    yaz(a[2], "kilit");
    bool geldi = false;
    for (int i = 0; i < 1200 && !geldi; ++i) {
      std::ifstream g(std::filesystem::path(genis(a[3])), std::ios::binary);
      std::stringstream ss;
      ss << g.rdbuf();
      geldi = ss.str().find("WebMessageReceivedEventArgs.TryGetWebMessageAsString") != std::string::npos;
      if (!geldi) ::Sleep(100);
    }
    if (!geldi) return 1;
    ::Sleep(1500);  // the host function is on its way to the lock meanwhile
    return P.dosyaDegistir(veriYolu("urunler").first, a[5], veriYolu("urunler").first + ".bak").empty() ? 0 : 1;
  }
  if (is == "tut" && a.size() >= 4) {
    HANDLE f = ::CreateFileW(genis(a[2]).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return 1;
    ::Sleep(static_cast<DWORD>(std::stoi(a[3])));
    ::CloseHandle(f);
    return 0;
  }
  if (is == "sil" && a.size() >= 3) {
    platform::kur(std::make_unique<win32arka::Win32Arka>());
    gecikmeliSil(a[2]);
    return 0;
  }
  return 2;
}
