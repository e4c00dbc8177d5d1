/*
 * Installs the platform backend first, then hands giris the arguments without the program name.
 */
#include <string>
#include <vector>

#include "app/giris.h"
#include "platform/arka_uc.h"

int main(int argc, char** argv) {
  platform::kur(platform::arkaUcOlustur());
  baslangicHazirla();
  giris(std::vector<std::string>(argv + 1, argv + argc));
  return 0;
}
