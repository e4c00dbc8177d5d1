// The paper a page asks for in its @page rules. WebKitGTK prints on whatever paper
// the print operation is given and ignores the rules (Chromium, and so WebView2,
// honours them), so that backend reads the rules from the page and hands the
// paper chosen here to GTK. Portable: no GTK in here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace baski {

// A sheet and its margins, in millimetres, as the page box is to come out.
struct Kagit {
  double genislik = 0, yukseklik = 0;
  double ust = 0, sag = 0, alt = 0, sol = 0;
  // A standard paper's PWG name ("iso_a4"), so a printer feeds its own stock;
  // empty: a custom size. With a name, `yatay` turns that paper to landscape.
  std::string ad;
  bool yatay = false;
};

// One declaration of an @page rule; an empty value is no declaration.
struct Bildirim {
  std::string deger;
  bool onemli = false;  // !important
};

// An @page rule as the page reported it, in document order.
struct SayfaKurali {
  std::vector<std::string> medya;  // the media lists it stands under; all must hold for print
  std::string secici;              // "", ":first", "etiket :left", ...
  Bildirim boyut, ust, sag, alt, sol;
};

// The rules as the page's report gives them (JSON, see KURAL_BETIGI). The report
// is untrusted: anything malformed is skipped, and sizes and counts are bounded.
std::vector<SayfaKurali> kurallariCoz(std::string_view json);

// The paper for the first page box: each declaration from the last matching rule
// that declares it validly (!important first, then the more specific selector, as
// in CSS); what no rule sets comes from `varsayilan`. nullopt: the rules ask for
// nothing, and the default paper stays as it is.
std::optional<Kagit> kagitSec(const std::vector<SayfaKurali>& kurallar, const Kagit& varsayilan);

// Script run in the page (any page: an application's too) when it asks to print;
// it walks document.styleSheets and gives the @page rules as the JSON text that
// kurallariCoz reads. Bounded in the rules it visits and the text it gives.
extern const char* const KURAL_BETIGI;

}  // namespace baski
