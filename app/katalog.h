// The fixed list of everything the system can open, compiled into the program.
#pragma once

#include <array>
#include <string_view>

struct uygulama {
  std::string_view Anahtar;
  std::string_view Ad;
  std::string_view Aciklama;
  std::string_view Adres;  // empty for a local program
  std::string_view Grup;
};

namespace katalog {

extern const std::array<uygulama, 11> uygulamalar;
extern const std::array<uygulama, 2> programlar;

// First row whose key equals the given one byte for byte, or null.
const uygulama* uygulamaBul(std::string_view anahtar);
const uygulama* programBul(std::string_view anahtar);

// The long display name of the single-app variant, else the row's Ad.
std::string_view gorunenAd(const uygulama& satir);

}  // namespace katalog
