#include "install/tekil.h"

#include "app/katalog.h"
#include "app/metin.h"
#include "ayarlar.h"

bool tekilCalis(const std::vector<std::string>&) {
  std::string_view anahtar = ayar::tekilAnahtar;
  if (anahtar.empty()) return false;
  if (!katalog::uygulamaBul(anahtar) && !katalog::programBul(anahtar)) return false;
  metin::gunluk("tekilCalis: the single-app variant is not built yet; nothing opened");
  return true;
}
