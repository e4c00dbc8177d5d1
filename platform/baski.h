// The paper a page asks for in its @page rules. WebKitGTK prints on whatever paper
// the print operation is given and ignores the rules (Chromium, and so WebView2,
// honours them), so that backend reads the rules from the page and hands the
// paper chosen here to GTK. Portable: no GTK in here.
#pragma once

#include <algorithm>
#include <climits>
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
  int katman = INT_MAX;            // its cascade layer's order; rules in no layer come last
  Bildirim boyut, ust, sag, alt, sol;
};

// What the page reports when it asks to print (pages/sayfa_kurallari.js reads it).
struct Rapor {
  std::vector<SayfaKurali> kurallar;
  std::string sayfaAdi;  // the first page's name; empty: an unnamed page
  double zaman = 0;      // when the page read its rules, ms since 1970
  bool cerceve = false;  // read in a frame of the page, not the top document
};

// The rules as a report's "kurallar" gives them (JSON). Untrusted: anything
// malformed is skipped, and sizes and counts are bounded.
std::vector<SayfaKurali> kurallariCoz(std::string_view json);

// The whole report; nullopt when it is not one.
std::optional<Rapor> raporCoz(std::string_view json);

// The paper for the first page box, named `sayfaAdi` (empty: unnamed): each
// declaration from the rule that wins it as Chromium has it (!important first; then
// the cascade layer, unlayered rules beating layered ones and later layers earlier
// ones, for !important too; then the more specific selector; then the later rule);
// what no rule sets comes from `varsayilan`. nullopt: the rules ask for nothing,
// and the default paper stays as it is.
std::optional<Kagit> kagitSec(const std::vector<SayfaKurali>& kurallar, const Kagit& varsayilan,
                              const std::string& sayfaAdi = "");

// Matches the page's reports to its print requests. A report is posted just before
// its request but may come in after it, even after the host has stopped waiting:
// such a report belongs to a print that is over and must not set the paper of the
// next one. Times are ms since 1970, the page's and the host's clock being the same.
class RaporEslesmesi {
 public:
  // A report came in; kept for the print it was read for, unless that print is over.
  void geldi(Rapor r);
  // The report for a print request, taken; nullopt while none has come.
  std::optional<Rapor> al();
  // A print that began at `baslangic` went on without its report after waiting
  // `bekleme` ms: a report read before it began is stale. The next request's own
  // report is read after this one returned, so at least `bekleme` ms later; the line
  // is drawn halfway, far from both.
  void vazgecildi(double baslangic, double bekleme) { sinir_ = std::max(sinir_, baslangic + bekleme / 2); }
  // A new document: nothing of the old one carries over.
  void sifirla() { bekleyen_.reset(); }

 private:
  std::optional<Rapor> bekleyen_;
  double sinir_ = 0;
};

}  // namespace baski
