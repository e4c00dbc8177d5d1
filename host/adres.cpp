/*
 * Splits an address into its parts, checks the characters of each, and compares origins on top of
 * that. coz cuts off the fragment, the query, the scheme and the authority in that order, and what
 * is left is the path. koken reduces the result to scheme, host and port, and saticiKaynagi and
 * ayniKoken compare only that reduced form, so a text that does not parse matches nothing.
 * Adres::yaz joins the parts again and encodes what coz accepted unencoded.
 */
#include "host/adres.h"

namespace adres {

namespace {

bool harf(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool rakam(char c) { return c >= '0' && c <= '9'; }
bool onaltilik(char c) { return rakam(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool ayrilmamis(char c) { return harf(c) || rakam(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool altAyirici(char c) {
  return c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' || c == ',' ||
         c == ';' || c == '=';
}
bool pchar(char c) { return ayrilmamis(c) || altAyirici(c) || c == ':' || c == '@'; }

// Checks percent triplets; `izin` says which other characters may stand.
template <typename F>
bool gecerli(std::string_view s, F izin) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%') {
      // Both digits must lie inside the text: "%41" passes, "%4" ends too early and fails.
      if (i + 2 >= s.size() || !onaltilik(s[i + 1]) || !onaltilik(s[i + 2])) return false;
      i += 2;
    } else if (!izin(s[i])) {
      return false;
    }
  }
  return true;
}

// Bytes that cannot stand in a URI at all (controls, space, non-ASCII, a few
// punctuation marks) are what a written-out address must encode; '%' stays.
bool kodlanmali(unsigned char c) {
  return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{' ||
         c == '|' || c == '}';
}

std::string kodla(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string o;
  // The bytes are taken as unsigned so that the shift gives an index from 0 to 15 for non-ASCII
  // too: the bytes C3 A7 become "%C3%A7".
  for (unsigned char c : s) {
    if (kodlanmali(c)) {
      o += '%';
      o += hex[c >> 4];
      o += hex[c & 15];
    } else {
      o += static_cast<char>(c);
    }
  }
  return o;
}

bool ipv4(std::string_view s) {
  int parca = 0;
  size_t i = 0;
  // The loop also runs at the very end of the text, so a trailing dot, as in "1.2.3.", yields an
  // empty part and fails.
  while (i <= s.size()) {
    size_t bas = i;
    while (i < s.size() && rakam(s[i])) ++i;
    size_t n = i - bas;
    // The length is tested before std::stoi, which therefore gets one to three digits and cannot
    // throw.
    if (n == 0 || n > 3 || (n > 1 && s[bas] == '0') || std::stoi(std::string(s.substr(bas, n))) > 255) return false;
    ++parca;
    if (i == s.size()) break;
    if (s[i] != '.') return false;
    ++i;
  }
  return parca == 4;
}

bool ipLiteral(std::string_view s) {
  // [IPv6address] or [vX.future]; the inside is checked for its alphabet only.
  if (s.size() < 3 || s.front() != '[' || s.back() != ']') return false;
  std::string_view ic = s.substr(1, s.size() - 2);
  if (ic[0] == 'v' || ic[0] == 'V')
    return gecerli(ic, [](char c) { return ayrilmamis(c) || altAyirici(c) || c == ':'; });
  int ikiNokta = 0;
  for (char c : ic) {
    if (c == ':')
      ++ikiNokta;
    else if (!onaltilik(c) && c != '.')
      return false;
  }
  return ikiNokta >= 2;
}

bool yetkiGecerli(std::string_view y) {
  // The last '@' ends the user information. An earlier one is refused, because the set allowed
  // before it has no '@'.
  size_t at = y.rfind('@');
  if (at != std::string_view::npos) {
    if (!gecerli(y.substr(0, at), [](char c) { return ayrilmamis(c) || altAyirici(c) || c == ':'; })) return false;
    y = y.substr(at + 1);
  }
  std::string_view host = y, port;
  if (!y.empty() && y.front() == '[') {
    // The port is looked for after the bracket, since the colons inside belong to the address.
    size_t kapa = y.find(']');
    if (kapa == std::string_view::npos) return false;
    host = y.substr(0, kapa + 1);
    std::string_view kalan = y.substr(kapa + 1);
    if (!kalan.empty()) {
      if (kalan.front() != ':') return false;
      port = kalan.substr(1);
    }
    if (!ipLiteral(host)) return false;
  } else {
    size_t iki = y.rfind(':');
    if (iki != std::string_view::npos) {
      host = y.substr(0, iki);
      port = y.substr(iki + 1);
    }
    if (!ipv4(host) && !gecerli(host, [](char c) { return ayrilmamis(c) || altAyirici(c); })) return false;
  }
  for (char c : port)
    if (!rakam(c)) return false;
  return true;
}

}  // namespace

std::optional<Adres> coz(std::string_view s) {
  Adres a;
  // Characters that may be encoded on writing are accepted in the path, query and
  // fragment, as browsers and Go's parser do; never in the scheme or authority.
  auto yolKarakteri = [](char c) { return pchar(c) || c == '/' || kodlanmali(static_cast<unsigned char>(c)); };
  // A raw '[', ']' or second '#' is in none of these sets, so it makes the parse fail.
  auto sorguKarakteri = [&](char c) { return yolKarakteri(c) || c == '?'; };
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return std::nullopt;  // control characters never stand in an address
  // The fragment goes first because a '?' after '#' belongs to it. The flag keeps "x#" distinct
  // from "x" when the address is written again.
  if (size_t i = s.find('#'); i != std::string_view::npos) {
    a.parcaVar = true;
    a.parca = s.substr(i + 1);
    if (!gecerli(a.parca, sorguKarakteri)) return std::nullopt;
    s = s.substr(0, i);
  }
  if (size_t i = s.find('?'); i != std::string_view::npos) {
    a.sorguVar = true;
    a.sorgu = s.substr(i + 1);
    if (!gecerli(a.sorgu, sorguKarakteri)) return std::nullopt;
    s = s.substr(0, i);
  }
  size_t iki = s.find(':');
  size_t bolu = s.find('/');
  // A colon ends a scheme only if no slash comes before it: "/a:b" is a path, while "localhost:80"
  // has the scheme "localhost" and the path "80".
  if (iki != std::string_view::npos && (bolu == std::string_view::npos || iki < bolu)) {
    std::string_view sema = s.substr(0, iki);
    if (sema.empty() || !harf(sema[0])) return std::nullopt;
    for (char c : sema)
      if (!harf(c) && !rakam(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    for (char c : sema) a.sema += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    s = s.substr(iki + 1);
  }
  if (s.substr(0, 2) == "//") {
    s = s.substr(2);
    size_t son = s.find('/');
    a.yetkiVar = true;
    a.yetki = s.substr(0, son);
    if (!yetkiGecerli(a.yetki)) return std::nullopt;
    s = son == std::string_view::npos ? std::string_view() : s.substr(son);
  }
  a.yol = s;
  if (!gecerli(a.yol, yolKarakteri)) return std::nullopt;
  return a;
}

std::optional<Koken> koken(std::string_view metin) {
  auto a = coz(metin);
  if (!a || a->sema.empty() || !a->yetkiVar) return std::nullopt;
  std::string_view y = a->yetki;
  if (size_t at = y.rfind('@'); at != std::string_view::npos) y = y.substr(at + 1);
  Koken k;
  k.sema = a->sema;
  size_t iki = y.rfind(':');
  // A last colon with a ']' after it is inside an IPv6 address, as in "[::1]", and starts no port.
  if (iki != std::string_view::npos && y.find(']', iki) == std::string_view::npos) {
    k.port = y.substr(iki + 1);
    y = y.substr(0, iki);
  }
  if (y.empty() || y.find('%') != std::string_view::npos) return std::nullopt;
  for (char c : y) k.host += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  while (k.port.size() > 1 && k.port[0] == '0') k.port.erase(0, 1);
  if ((k.sema == "https" && k.port == "443") || (k.sema == "http" && k.port == "80")) k.port.clear();
  return k;
}

bool saticiKaynagi(std::string_view kaynak, std::string_view alanAdi) {
  auto k = koken(kaynak);
  if (!k || k->sema != "https" || alanAdi.empty()) return false;
  std::string alan;
  for (char c : alanAdi) alan += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  const std::string& h = k->host;
  if (h == alan) return true;
  // A subdomain at any depth; every label has a name (no "..", no leading dot).
  return h.size() > alan.size() + 1 && h.compare(h.size() - alan.size(), alan.size(), alan) == 0 &&
         h[h.size() - alan.size() - 1] == '.' && h.front() != '.' && h.find("..") == std::string::npos;
}

bool ayniKoken(std::string_view a, std::string_view b) {
  auto x = koken(a), y = koken(b);
  // Two addresses without an origin are not equal, so "about:blank" does not match even itself.
  return x && y && *x == *y;
}

std::string Adres::yaz() const {
  std::string o;
  if (!sema.empty()) o += sema + ":";
  if (yetkiVar) o += "//" + yetki;
  o += kodla(yol);
  if (sorguVar) o += "?" + kodla(sorgu);
  if (parcaVar) o += "#" + kodla(parca);
  return o;
}

}  // namespace adres
