// Every place the system keeps things, computed afresh from the environment on
// each call (nothing cached, nothing created).
#pragma once

#include <string>

#include "app/katalog.h"

namespace klasor {

// Whether the machine's desktop follows freedesktop.org's rules (Linux) rather
// than Windows'; the installation's places and names follow.
bool freedesktop();

std::string yerel();
std::string kurulumKlasoru();
// The installed suite executable: ZENIRA.exe, or zenira on a freedesktop machine.
std::string kurulumDosyasi();
std::string veriKlasoru();
std::string baslatKlasoru();
std::string masaustu();
std::string tekilKlasor(const uygulama& satir);
std::string tekilDosya(const uygulama& satir);
// The user's profile folder; empty when the platform cannot tell.
std::string ev();

// freedesktop.org: the user's data folder (XDG_DATA_HOME when it is an absolute
// path, else ~/.local/share), its menu entries' folder and its hicolor icon theme.
std::string veriEvi();
std::string menuKlasoru();
std::string simgeTemasi();

bool kuruluMu();
bool dirVar(const std::string& yol);
bool fileVar(const std::string& yol);

}  // namespace klasor
