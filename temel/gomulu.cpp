/*
 * Finds compiled-in files by scanning the whole table in order; the results are views into that
 * table, not copies.
 */
#include "temel/gomulu.h"

namespace gomulu {

std::optional<std::string_view> dosya(std::string_view yol) {
  for (size_t i = 0; i < adet; ++i)
    if (tablo[i].yol == yol) return tablo[i].icerik;
  return std::nullopt;
}

std::vector<std::string_view> liste(std::string_view klasor) {
  std::vector<std::string_view> adlar;
  for (size_t i = 0; i < adet; ++i) {
    std::string_view y = tablo[i].yol;
    // For "simge", "simge/a.ico" gives "a.ico", while "simge/alt/b.ico" and "simgeler/c.ico" are
    // passed over.
    if (y.size() > klasor.size() + 1 && y.substr(0, klasor.size()) == klasor && y[klasor.size()] == '/' &&
        y.find('/', klasor.size() + 1) == std::string_view::npos)
      adlar.push_back(y.substr(klasor.size() + 1));
  }
  return adlar;
}

}  // namespace gomulu
