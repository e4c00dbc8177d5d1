// What the host shows in the place of the engine's own screens where those would not
// speak Turkish: the page of an address that could not be opened, and the look of a
// page's script dialogs.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

// The page shown at an address whose load failed (`durum` a WebErrorStatus, `neden`
// the engine's words): both come from outside and are escaped, and cut when long.
std::string yuklenemediSayfasi(const std::string& adres, int durum, const std::string& neden);

// A script dialog under the program's title, with Turkish buttons; Enter takes the
// one that changes nothing. Nothing for a kind this program does not know.
std::optional<platform::DiyalogGorunumu> diyalogGorunumu(const std::string& baslik, const platform::BetikDiyalogu& d);
