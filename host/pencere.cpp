#include "host/pencere.h"

#include "app/metin.h"

void pencere(const std::string& anahtar, const std::string& adres, const std::string& baslik, unsigned genislik,
             unsigned yukseklik, bool tamBoyutBasla, PencereKurulumu) {
  metin::gunluk("pencere: key=" + anahtar + " address=" + adres + " title=" + baslik +
                " size=" + std::to_string(genislik) + "x" + std::to_string(yukseklik) +
                " maximised=" + (tamBoyutBasla ? "1" : "0") + ": the window host is not built yet; nothing opened");
}
