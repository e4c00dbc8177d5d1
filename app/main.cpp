#include <string>
#include <vector>

#include "app/ana.h"
#include "app/giris.h"

int main(int argc, char** argv) {
  platform::kur(platform::arkaUcOlustur());
  baslangicHazirla();
  giris(std::vector<std::string>(argv + 1, argv + argc));
  return 0;
}
