// The single-app variant: a build bound to one catalogue key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/katalog.h"
#include "install/kurulum.h"

// True when the start was handled here (the process then ends). Uses the key the
// program was built with.
bool tekilCalis(const std::vector<std::string>& tokenlar);
// The same for a given key; empty: the suite build.
bool tekilCalis(const std::vector<std::string>& tokenlar, std::string_view tekilAnahtar);

// The row a single-app key binds: web applications first, then local programs.
const uygulama* tekilSatir(std::string_view tekilAnahtar);

// Installs the bound application for the current user; the path is empty when
// it failed before the copy was in place.
KurulumSonucu tekilKur(const uygulama& satir);

// Removes it and tells the user so.
void tekilKaldir(const uygulama& satir);
