/*
 * Installs the platform back end first, because the later steps reach it through
 * platform::simdiki().
 */
#include <string>
#include <vector>

#include "giris/giris.h"
#include "platform/arka_uc.h"

int main(int argc, char** argv) {
  platform::kur(platform::arkaUcOlustur());
  baslangicHazirla();
  giris(platform::simdiki().tokenlar(argc, argv));
  return 0;
}
