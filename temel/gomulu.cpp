#include "temel/gomulu.h"

#include <memory>
#include <mutex>
#include <string>

#include "temel/sikistirma.h"

namespace gomulu {

namespace {

// The opened texts of the compressed files, by their place in the table; written once
// each, under the lock, and never changed after, so the views handed out stay valid.
std::mutex acilanKilidi;
std::unique_ptr<std::unique_ptr<const std::string>[]> acilanlar;

std::optional<std::string_view> icerik(size_t i) {
  const Dosya& d = tablo[i];
  if (!d.sikisik) return d.veri;
  std::lock_guard kilit(acilanKilidi);
  if (!acilanlar) acilanlar = std::make_unique<std::unique_ptr<const std::string>[]>(adet);
  if (!acilanlar[i]) {
    auto acik = sikistirma::ac(d.veri, d.boyut);
    if (!acik) return std::nullopt;  // a damaged build: as if the file were not there
    acilanlar[i] = std::make_unique<const std::string>(std::move(*acik));
  }
  return std::string_view(*acilanlar[i]);
}

}  // namespace

std::optional<std::string_view> dosya(std::string_view yol) {
  for (size_t i = 0; i < adet; ++i)
    if (tablo[i].yol == yol) return icerik(i);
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
