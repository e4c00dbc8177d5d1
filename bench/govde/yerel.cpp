// The label program's window on the GTK backend, showing a page text from a file
// instead of its own: the benchmarks of bench/govde run their measuring pages (and
// the label page with a measuring script added) in the real window this way.
//   olcum_yerel PAGE.html
#include "local/yerel.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/katalog.h"
#include "giris/giris.h"
#include "platform/arka_uc.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: olcum_yerel PAGE.html\n", stderr);
    return 2;
  }
  std::ifstream f(argv[1], std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  platform::kur(platform::arkaUcOlustur());
  baslangicHazirla();
  const uygulama* zeraf = katalog::programBul("zeraf");
  if (!zeraf) return 1;
  yerel::pencereAc(*zeraf, "ZERAF", s.str());
  return 0;
}
