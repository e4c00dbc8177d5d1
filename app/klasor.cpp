/*
 * Builds the program's folder and file paths from the environment and the platform backend, and
 * answers whether a path is a folder or a file. The install and data folders both hang off
 * yerel(), so a changed LOCALAPPDATA moves them together.
 */
#include "app/klasor.h"

#include "platform/platform.h"
#include "temel/metin.h"
#include "temel/yol.h"

namespace klasor {

std::string ev() { return platform::simdiki().evKlasoru(); }

std::string yerel() {
  auto v = platform::simdiki().ortam("LOCALAPPDATA");
  // A variable that is set but empty counts as unset; otherwise the paths below it would lose
  // their root.
  if (v && !v->empty()) return *v;
  return yol::birlestir({ev(), "AppData", "Local"});
}

std::string kurulumKlasoru() { return yol::birlestir({yerel(), "Programs", "ZENIRA"}); }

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
  if (dirVar(d)) return d;
  // Last resort, returned without checking that it exists.
  return yol::birlestir({h, "OneDrive", "Desktop"});
}

std::string tekilKlasor(const uygulama& satir) {
  return yol::birlestir({yerel(), "Programs", "ZENIRA-" + std::string(satir.Anahtar)});
}

std::string tekilDosya(const uygulama& satir) {
  std::string ad;
  for (char c : satir.Anahtar) {
    if (c == '-') continue;
    // Subtracting 32 turns an ASCII lowercase letter into its capital and other characters pass
    // unchanged, so "zeraf" gives "ZERAF.exe".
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
