// The web-process extension the GTK programs carry (platform/gtk/uzanti.cpp, compressed
// by the build), written where the engine loads it from: a folder of its own per build of
// it, inside the browser profile, which the engine then reads whole (every module there
// is loaded). Written once; a later start finds it in place and only compares it.
#include <unistd.h>

#include "temel/ozet.h"
#include "platform/gtk/gtk_arka.h"
#include "temel/gomulu.h"
#include "temel/sikistirma.h"

namespace gtkarka {

extern const gomulu::Dosya uzantiDosyasi;

std::string GtkArka::uzantiKlasoru() {
  static const std::optional<std::string> acik = sikistirma::ac(uzantiDosyasi.veri, uzantiDosyasi.boyut);
  if (!acik) return "";  // a damaged build: the window keeps the bridge's own road
  std::string kok = veriKlasoru_.empty() ? std::string(g_get_user_cache_dir()) + "/zenira" : veriKlasoru_;
  std::string klasor = kok + "/uzanti-" + ozet::sha256(*acik).substr(0, 16);
  std::string dosya = klasor + "/zenira-uzanti.so";
  if (auto var = dosyaOku(dosya); var && *var == *acik) return klasor;
  if (!klasorOlustur(klasor).empty()) return "";
  // Beside it under a name the engine does not load, then put in place at once: another
  // program starting meanwhile never finds half of it.
  std::string gecici = dosya + "." + std::to_string(getpid()) + ".yeni";
  if (!dosyaYaz(gecici, *acik, true).empty()) return "";
  if (!yenidenAdlandir(gecici, dosya).empty()) {
    dosyaSil(gecici);
    return "";
  }
  return klasor;
}

}  // namespace gtkarka
