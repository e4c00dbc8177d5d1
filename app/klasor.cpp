#include "app/klasor.h"

#include "platform/platform.h"
#include "temel/metin.h"
#include "temel/yol.h"

namespace klasor {

std::string ev() { return platform::simdiki().evKlasoru(); }

bool freedesktop() { return platform::simdiki().masaustuKurallari() == platform::MasaustuKurallari::freedesktop; }

// A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
std::string veriEvi() {
  auto v = platform::simdiki().ortam("XDG_DATA_HOME");
  if (v && !v->empty() && v->front() == '/') return yol::birlestir({*v});
  return yol::birlestir({ev(), ".local", "share"});
}

std::string menuKlasoru() { return yol::birlestir({veriEvi(), "applications"}); }

std::string simgeTemasi() { return yol::birlestir({veriEvi(), "icons", "hicolor"}); }

std::string yerel() {
  auto v = platform::simdiki().ortam("LOCALAPPDATA");
  // A variable that is set but empty counts as unset; otherwise the paths below it would lose
  // their root.
  if (v && !v->empty()) return *v;
  return yol::birlestir({ev(), "AppData", "Local"});
}

// On Linux the program goes where the user's own private programs go (~/.local/lib),
// which has no variable of its own in the base directory rules.
std::string kurulumKlasoru() {
  if (freedesktop()) return yol::birlestir({ev(), ".local", "lib", "zenira"});
  return yol::birlestir({yerel(), "Programs", "ZENIRA"});
}

std::string kurulumDosyasi() { return yol::birlestir({kurulumKlasoru(), freedesktop() ? "zenira" : "ZENIRA.exe"}); }

std::string veriKlasoru() { return yol::birlestir({yerel(), "ZENIRA", "Veri"}); }

// APPDATA is taken as it is: when it is not set the path is relative to the
// working folder, which the removal only ever deletes shortcuts from.
std::string baslatKlasoru() {
  auto v = platform::simdiki().ortam("APPDATA");
  return yol::birlestir({v.value_or(""), "Microsoft", "Windows", "Start Menu", "Programs", "ZENİRA"});
}

std::string masaustu() {
  if (std::string d = platform::simdiki().masaustuKlasoru(); !d.empty()) return d;
  std::string h = ev();
  std::string d = yol::birlestir({h, "Desktop"});
  if (dirVar(d) || freedesktop()) return d;
  return yol::birlestir({h, "OneDrive", "Desktop"});
}

std::string tekilKlasor(const uygulama& satir) {
  if (freedesktop()) return yol::birlestir({ev(), ".local", "lib", "zenira-" + std::string(satir.Anahtar)});
  return yol::birlestir({yerel(), "Programs", "ZENIRA-" + std::string(satir.Anahtar)});
}

std::string tekilDosya(const uygulama& satir) {
  // As the Linux build names it: zenira-zeraf.
  if (freedesktop()) return "zenira-" + std::string(satir.Anahtar);
  std::string ad;
  for (char c : satir.Anahtar) {
    if (c == '-') continue;
    ad += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return ad + ".exe";
}

bool kuruluMu() {
  std::string exe = platform::simdiki().calisanDosya();
  if (exe.empty()) return false;
  // Compares the folder only, ignoring case as Windows paths do; the executable's own name plays
  // no part.
  return metin::harfDuyarsizEsit(yol::klasor(exe), kurulumKlasoru());
}

bool dirVar(const std::string& yol) { return platform::simdiki().dosyaTuru(yol) == platform::DosyaTuru::klasor; }

bool fileVar(const std::string& yol) { return platform::simdiki().dosyaTuru(yol) == platform::DosyaTuru::dosya; }

}  // namespace klasor
