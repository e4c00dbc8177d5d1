/*
 * Passes message boxes and address opening on to the current platform backend.
 */
#include "app/masaustu.h"

#include "platform/platform.h"
#include "temel/metin.h"

void mesaj(std::string_view baslik, std::string_view metin) {
  // The converted texts are kept in locals so they outlive the call that receives pointers to
  // them.
  auto b = metin::u16(baslik);
  auto m = metin::u16(metin);
  platform::simdiki().mesajKutusu(metin::isaretci(b), metin::isaretci(m),
                                  platform::MB_OK | platform::MB_ICONINFORMATION);
}

bool soru(std::string_view baslik, std::string_view metin) {
  auto b = metin::u16(baslik);
  auto m = metin::u16(metin);
  // Any result other than IDYES counts as a no.
  return platform::simdiki().mesajKutusu(metin::isaretci(b), metin::isaretci(m),
                                         platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

void varsayilanlaAc(const std::string& adres) {
  platform::SurecIstegi istek;
  istek.program = "rundll32";
  // rundll32 takes the library and function name as one argument, and the address after it goes to
  // that function.
  istek.argumanlar = {"url.dll,FileProtocolHandler", adres};
  platform::simdiki().surecBaslat(istek);  // a failure to start is ignored
}
