// A small URI parser for the generic syntax (RFC 3986), enough to check an address
// before it is handed to the user's default handler, on every platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace adres {

struct Adres {
  std::string sema;  // lower case; empty for a relative reference
  bool yetkiVar = false;
  std::string yetki;  // userinfo@host:port
  std::string yol, sorgu, parca;
  bool sorguVar = false, parcaVar = false;

  // The address written out again; characters that may not stand in a URI are
  // percent-encoded in the path, query and fragment.
  std::string yaz() const;
};

// nullopt when the text is not a URI reference.
std::optional<Adres> coz(std::string_view s);

}  // namespace adres
