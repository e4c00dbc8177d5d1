// The window of a local program (label printer, price-check kiosk) and its
// document store in the data folder.
#pragma once

#include <string>

#include "app/katalog.h"

// Returns when the window closes.
void yerelPencere(const uygulama& kayit, const std::string& baslik);
