// Files the local programs export into the user's Documents folder.
#pragma once

#include <string>

// Writes a file into the user's export folder and shows it in Explorer; the full
// path, or the empty string when the name is refused or the write fails.
std::string disaKaydet(const std::string& ad, const std::string& icerik);

// The folder exports go to.
std::string disaKayitKlasoru();
