#include "local/yerel.h"

#include "app/metin.h"

void yerelPencere(const uygulama& kayit, const std::string& baslik) {
  metin::gunluk("yerelPencere: " + std::string(kayit.Anahtar) + " (" + baslik +
                "): the local program window is not built yet; nothing opened");
}
