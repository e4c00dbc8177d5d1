// Addresses as a page hands them to be opened outside: any bytes. What the parser
// accepts is written out again as a plain URI (nothing a command line or a shell
// handler could read as a break, a quote or a second argument) that parses back to
// the same text.
#include "host/adres.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void bulundu(const char* ne, std::string_view girdi, const std::string& yazilan) {
  std::fprintf(stderr, "%s\ninput (%zu bytes): %.300s\nwritten: %.300s\n", ne, girdi.size(), std::string(girdi).c_str(),
               yazilan.c_str());
  std::abort();
}

// The characters a written address may hold: RFC 3986's unreserved, reserved and '%'.
bool uriKarakteri(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boy) {
  std::string_view girdi(reinterpret_cast<const char*>(veri), boy);
  auto a = adres::coz(girdi);
  if (!a) return 0;
  std::string yazilan = a->yaz();
  for (unsigned char c : yazilan)
    if (!uriKarakteri(c)) bulundu("a written address holds a character no URI may hold", girdi, yazilan);
  for (char c : a->sema)
    if (c >= 'A' && c <= 'Z') bulundu("a scheme not in lower case", girdi, yazilan);
  auto b = adres::coz(yazilan);
  if (!b) bulundu("a written address does not parse", girdi, yazilan);
  if (b->sema != a->sema || b->yetkiVar != a->yetkiVar || b->yetki != a->yetki)
    bulundu("a written address parses to another scheme or authority", girdi, yazilan);
  if (b->yaz() != yazilan) bulundu("writing a written address changes it", girdi, yazilan);
  return 0;
}
