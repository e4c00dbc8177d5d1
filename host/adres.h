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

// The origin of an absolute address with an authority: the scheme, the host in
// lower case without user information, and the port ("" for the scheme's own).
struct Koken {
  std::string sema, host, port;
  bool operator==(const Koken&) const = default;
};
// nullopt for an address with no origin of its own (about:blank, data:, a
// relative reference) and for a host written with escapes.
std::optional<Koken> koken(std::string_view adres);

// Whether the document at `kaynak` is one of the vendor's: https, on `alanAdi` or
// any of its subdomains. Ports play no part.
bool saticiKaynagi(std::string_view kaynak, std::string_view alanAdi);

// Whether the two addresses have one origin.
bool ayniKoken(std::string_view a, std::string_view b);

}  // namespace adres
