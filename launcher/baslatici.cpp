/*
 * Shows the launcher window and answers its page. baslatici registers three functions for the page
 * (open an application, install, report the state) and then hands it the HTML. baslaticiSayfasi
 * builds that HTML from an embedded template, filling in the catalogue, the pictures, the version
 * and the status texts. Text bound for the page's script goes through sayfaIcinJson, while text
 * for the markup is escaped as HTML.
 */
#include "launcher/baslatici.h"

#include <nlohmann/json.hpp>

#include "app/katalog.h"
#include "app/klasor.h"
#include "app/urun.h"
#include "host/pencere.h"
#include "host/webview.h"
#include "install/kurulum.h"
#include "platform/platform.h"
#include "temel/base64.h"
#include "temel/gomulu.h"
#include "temel/metin.h"
#include "temel/yol.h"

std::string sayfaIcinJson(std::string_view s) {
  std::string o = "\"";
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"':
        o += "\\\"";
        break;
      case '\\':
        o += "\\\\";
        break;
      case '\n':
        o += "\\n";
        break;
      case '\r':
        o += "\\r";
        break;
      case '\t':
        o += "\\t";
        break;
      case '<':
        o += "\\u003c";
        break;
      case '>':
        o += "\\u003e";
        break;
      case '&':
        o += "\\u0026";
        break;
      default:
        if (c < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          o += b;
        } else if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
          // E2 80 A8 and E2 80 A9 are the UTF-8 forms of U+2028 and U+2029. The index moves over
          // two bytes here and over the third in the loop.
          o += static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
          i += 2;
        } else {
          o += static_cast<char>(c);
        }
    }
  }
  return o + "\"";
}

namespace {

// Shared by the card handler and znDurum, so the state the page shows and the executable a card
// starts follow the same test.
bool kuruluSayilir() { return klasor::kuruluMu() || klasor::fileVar(klasor::kurulumDosyasi()); }

}  // namespace

std::string uygulamalarJson() {
  std::string o = "[";
  for (const auto& s : katalog::uygulamalar) {
    // A size of 1 means only the opening bracket is there, so the first entry gets no comma and an
    // empty catalogue gives [].
    if (o.size() > 1) o += ",";
    o += "{\"anahtar\":" + sayfaIcinJson(s.Anahtar) + ",\"ad\":" + sayfaIcinJson(s.Ad) +
         ",\"aciklama\":" + sayfaIcinJson(s.Aciklama) + ",\"adres\":" + sayfaIcinJson(s.Adres) +
         ",\"grup\":" + sayfaIcinJson(s.Grup) + "}";
  }
  return o + "]";
}

// Maps each key to its picture as a data URL, so the page needs no file for it. Base64 has no
// character that needs escaping here. A picture that is not embedded leaves its entry with no data
// after the prefix.
std::string simgelerJson() {
  std::string o = "{";
  for (const auto& s : katalog::uygulamalar) {
    if (o.size() > 1) o += ",";
    auto png = gomulu::dosya("simge/" + std::string(s.Anahtar) + ".png").value_or("");
    o += sayfaIcinJson(s.Anahtar) + ":\"data:image/png;base64," + base64(png) + "\"";
  }
  return o + "}";
}

// The order follows the struct: before installation, then after. The views point at literals, so
// they stay valid after the return.
BaslaticiMetinleri baslaticiMetinleri() {
  if (klasor::freedesktop())
    return {"Programı kurarak uygulama menüsüne ve masaüstüne kısayolları ekleyin.",
            "Uygulama menüsünde her uygulamanın kendi kısayolu var."};
  return {"Programı kurarak Başlat menüsüne ve masaüstüne kısayolları ekleyin.",
          "Başlat menüsü › ZENİRA klasöründe her uygulamanın kendi kısayolu var."};
}

std::string baslaticiSayfasi() {
  std::string_view sablon = gomulu::dosya("baslatici.html").value_or("");
  const auto metinler = baslaticiMetinleri();
  // The status line's first text stands in the markup, the later one in the script.
  const std::pair<std::string_view, std::string> yerler[] = {{"{{UYGULAMALAR}}", uygulamalarJson()},
                                                             {"{{SIMGELER}}", simgelerJson()},
                                                             {"{{SURUM}}", std::string(urun::surum)},
                                                             {"{{KURULMADI_METNI}}", metin::html(metinler.kurulmadi)},
                                                             {"{{KURULU_METNI}}", sayfaIcinJson(metinler.kurulu)}};
  // One pass, left to right; replaced text is never scanned again.
  std::string o;
  // Room for the inserted values; longer ones still fit, at the cost of a reallocation.
  o.reserve(sablon.size() + 64 * 1024);
  size_t i = 0;
  while (i < sablon.size()) {
    // With "a{{SURUM}}b", j is 1: "a" and the version are appended and i becomes 1 + 9 = 10. The
    // next search finds nothing, and "b" follows after the loop.
    size_t j = sablon.find("{{", i);
    if (j == std::string_view::npos) break;
    bool bulundu = false;
    for (const auto& [yer, deger] : yerler) {
      if (sablon.substr(j, yer.size()) == yer) {
        o.append(sablon.substr(i, j - i));
        o += deger;
        i = j + yer.size();
        bulundu = true;
        break;
      }
    }
    // Braces that begin no known placeholder are kept as they are. Moving past them is what lets
    // the loop go on.
    if (!bulundu) {
      o.append(sablon.substr(i, j + 2 - i));
      i = j + 2;
    }
  }
  o.append(sablon.substr(i));
  return o;
}

void baslatici() {
  std::string calisan = platform::simdiki().calisanDosya();
  pencere({.anahtar = "baslatici",
           .baslik = std::string(urun::baslik),
           .genislik = 1080,
           .yukseklik = 720,
           .kurulum = [calisan](WebView& w, platform::HWND) {
             w.Bind("znUygulamaAc", [calisan](std::string anahtar) {
               // The key comes from the page: one that is not in the catalogue starts nothing.
               if (!katalog::uygulamaBul(anahtar)) return;
               platform::SurecIstegi istek;
               // Decided at each click, so after an installation from this window the cards start
               // the installed copy without a restart of the launcher.
               istek.program = kuruluSayilir() ? klasor::kurulumDosyasi() : calisan;
               istek.argumanlar = {"--uygulama", anahtar};
               platform::simdiki().surecBaslat(istek);  // a failure to start is ignored
             });
             w.Bind("znKur", [](std::vector<std::string> anahtarlar) {
               // kur can return a path together with an error, when the shortcuts failed after the
               // copy, so the error alone decides what the page is told.
               auto [yol, hata] = kur(anahtarlar);
               if (!hata.empty()) return nlohmann::json{{"ok", false}, {"mesaj", hata}};
               return nlohmann::json{{"ok", true}, {"mesaj", "Kuruldu: " + yol}};
             });
             w.Bind("znDurum", [] {
               return nlohmann::json{{"kurulu", kuruluSayilir()},
                                     {"surum", std::string(urun::surum)},
                                     {"klasor", klasor::kurulumKlasoru()}};
             });
             // Comes after the bindings, so that the page's script finds the functions when it
             // first runs.
             w.SetHtml(baslaticiSayfasi());
           }});
}
