/*
 * Works on path texts alone, without asking the file system, so a ".." is resolved by dropping the
 * element before it even where that element is a link. One rule type carries the separator and a
 * Windows switch, and the functions of both namespaces forward to its two constants. Cleaning is
 * the core: joining, parent folder and comparison all end in it, while the last element is a view
 * into the caller's text.
 */
#include "temel/yol.h"

#include <vector>

#include "temel/metin.h"

namespace yol {

namespace {

struct Kural {
  char ayirici;
  bool windows;

  bool ayiriciMi(char c) const { return c == '/' || (windows && c == '\\'); }

  // The part of a path that ".." never climbs out of and cleaning keeps as it
  // stands: a drive ("C:") or a share ("\\server\share"); nothing on POSIX.
  size_t kokUzunlugu(std::string_view p) const {
    // With no root on POSIX, "C:" there is an ordinary element name.
    if (!windows) return 0;
    if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) return 2;
    // \\server\share: two separators, a name, a separator, a name.
    if (p.size() >= 3 && ayiriciMi(p[0]) && ayiriciMi(p[1]) && !ayiriciMi(p[2])) {
      size_t i = 2;
      while (i < p.size() && !ayiriciMi(p[i])) ++i;
      // A share needs a name after the server; "\\server" or "\\server\" alone has root length 0
      // and is cleaned as an ordinary rooted path.
      if (i + 1 < p.size() && !ayiriciMi(p[i + 1])) {
        ++i;
        while (i < p.size() && !ayiriciMi(p[i])) ++i;
        return i;
      }
    }
    return 0;
  }

  std::string kok(std::string_view p) const {
    std::string k(p.substr(0, kokUzunlugu(p)));
    for (char& c : k)
      if (ayiriciMi(c)) c = ayirici;
    return k;
  }

  std::string temizle(std::string_view p) const {
    size_t ku = kokUzunlugu(p);
    std::string s = kok(p);
    // A drive root is 2 long and the shortest share, "\\a\b", is 5, so the length tells them
    // apart.
    bool paylasim = ku > 2;  // a share is always rooted
    p.remove_prefix(ku);
    bool kokten = paylasim || (!p.empty() && ayiriciMi(p.front()));
    std::vector<std::string_view> ogeler;
    size_t i = 0;
    while (i < p.size()) {
      while (i < p.size() && ayiriciMi(p[i])) ++i;
      size_t bas = i;
      while (i < p.size() && !ayiriciMi(p[i])) ++i;
      std::string_view o = p.substr(bas, i - bas);
      if (o.empty() || o == ".") continue;
      if (o == "..") {
        // Leading ".." elements pile up in a relative path: "a/../../b" gives "../b". In a rooted
        // one they vanish: "/../a" gives "/a".
        if (!ogeler.empty() && ogeler.back() != "..")
          ogeler.pop_back();
        else if (!kokten)
          ogeler.push_back(o);
        continue;
      }
      ogeler.push_back(o);
    }
    size_t kokBoyu = s.size();
    if (kokten) s += ayirici;
    for (size_t k = 0; k < ogeler.size(); ++k) {
      if (k) s += ayirici;
      s.append(ogeler[k]);
    }
    // Nothing was added after the root, so "a/.." becomes "." and "C:" becomes "C:.", still
    // relative to the drive.
    if (s.size() == kokBoyu) s += '.';
    return s;
  }

  std::string birlestir(std::initializer_list<std::string_view> parcalar) const {
    std::string s;
    bool bos = true;
    for (auto p : parcalar) {
      // A skipped empty part adds no separator, so "" and "a" join to "a", not to the rooted "/a".
      if (p.empty()) continue;
      if (!bos) s += ayirici;
      s.append(p);
      bos = false;
    }
    return bos ? std::string() : temizle(s);
  }

  // Stops at the root: in "C:a" the last element starts at 2. After a trailing separator it is
  // empty, so "a/b/" has the folder "a/b".
  size_t sonOge(std::string_view p) const {
    size_t i = p.size();
    while (i > kokUzunlugu(p) && !ayiriciMi(p[i - 1])) --i;
    return i;
  }

  std::string klasor(std::string_view p) const { return temizle(p.substr(0, sonOge(p))); }

  std::string_view ad(std::string_view p) const { return p.substr(sonOge(p)); }

  bool esit(std::string_view a, std::string_view b) const {
    std::string ta = temizle(a), tb = temizle(b);
    return windows ? metin::harfDuyarsizEsit(ta, tb) : ta == tb;
  }
};

constexpr Kural POSIX{'/', false};
constexpr Kural WINDOWS{'\\', true};

}  // namespace

namespace posix {
std::string temizle(std::string_view p) { return POSIX.temizle(p); }
std::string birlestir(std::initializer_list<std::string_view> parcalar) { return POSIX.birlestir(parcalar); }
std::string klasor(std::string_view p) { return POSIX.klasor(p); }
std::string_view ad(std::string_view p) { return POSIX.ad(p); }
bool esit(std::string_view a, std::string_view b) { return POSIX.esit(a, b); }
}  // namespace posix

namespace windows {
std::string temizle(std::string_view p) { return WINDOWS.temizle(p); }
std::string birlestir(std::initializer_list<std::string_view> parcalar) { return WINDOWS.birlestir(parcalar); }
std::string klasor(std::string_view p) { return WINDOWS.klasor(p); }
std::string_view ad(std::string_view p) { return WINDOWS.ad(p); }
bool esit(std::string_view a, std::string_view b) { return WINDOWS.esit(a, b); }

bool aygitAdi(std::string_view ad) {
  std::string_view govde = ad.substr(0, ad.find('.'));
  while (!govde.empty() && govde.back() == ' ') govde.remove_suffix(1);
  // "COM1 .txt" arrives here as "COM1" and is compared as "com1".
  std::string g = metin::kucukHarf(govde);
  if (g == "con" || g == "prn" || g == "aux" || g == "nul") return true;
  if (!g.starts_with("com") && !g.starts_with("lpt")) return false;
  std::string_view rakam = std::string_view(g).substr(3);
  // Exactly one digit may follow, so "com10" and plain "com" are ordinary names. The superscripts
  // ¹, ² and ³ take two bytes each in UTF-8.
  return (rakam.size() == 1 && rakam[0] >= '0' && rakam[0] <= '9') || rakam == "\xC2\xB9" || rakam == "\xC2\xB2" ||
         rakam == "\xC2\xB3";
}
}  // namespace windows

}  // namespace yol
