// Every place the system keeps things, computed afresh from the environment on
// each call (nothing cached, nothing created).
#pragma once

#include <string>

#include "app/katalog.h"

namespace klasor {

std::string yerel();
std::string kurulumKlasoru();
std::string veriKlasoru();
std::string baslatKlasoru();
std::string masaustu();
std::string tekilKlasor(const uygulama& satir);
std::string tekilDosya(const uygulama& satir);
// The user's profile folder; empty when the platform cannot tell.
std::string ev();

bool kuruluMu();
bool dirVar(const std::string& yol);
bool fileVar(const std::string& yol);

}  // namespace klasor
