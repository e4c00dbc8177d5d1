#include "temel/yol.h"

#include <vector>

namespace yol {

namespace {

bool ayiriciMi(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

// The drive part ("C:") of a Windows path; nothing elsewhere.
size_t surucuUzunlugu([[maybe_unused]] std::string_view p) {
#ifdef _WIN32
  if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) return 2;
#endif
  return 0;
}

}  // namespace

std::string temizle(std::string_view p) {
  size_t su = surucuUzunlugu(p);
  std::string surucu(p.substr(0, su));
  p.remove_prefix(su);
  bool kokten = !p.empty() && ayiriciMi(p.front());
  std::vector<std::string_view> ogeler;
  size_t i = 0;
  while (i < p.size()) {
    while (i < p.size() && ayiriciMi(p[i])) ++i;
    size_t bas = i;
    while (i < p.size() && !ayiriciMi(p[i])) ++i;
    std::string_view o = p.substr(bas, i - bas);
    if (o.empty() || o == ".") continue;
    if (o == "..") {
      if (!ogeler.empty() && ogeler.back() != "..")
        ogeler.pop_back();
      else if (!kokten)
        ogeler.push_back(o);
      continue;
    }
    ogeler.push_back(o);
  }
  std::string s = surucu;
  if (kokten) s += AYIRICI;
  for (size_t k = 0; k < ogeler.size(); ++k) {
    if (k) s += AYIRICI;
    s.append(ogeler[k]);
  }
  if (s.size() == surucu.size()) s += '.';
  return s;
}

std::string birlestir(std::initializer_list<std::string_view> parcalar) {
  std::string s;
  bool bos = true;
  for (auto p : parcalar) {
    if (p.empty()) continue;
    if (!bos) s += AYIRICI;
    s.append(p);
    bos = false;
  }
  return bos ? std::string() : temizle(s);
}

std::string klasor(std::string_view p) {
  size_t i = p.size();
  while (i > surucuUzunlugu(p) && !ayiriciMi(p[i - 1])) --i;
  return temizle(p.substr(0, i));
}

std::string_view ad(std::string_view p) {
  size_t i = p.size();
  while (i > surucuUzunlugu(p) && !ayiriciMi(p[i - 1])) --i;
  return p.substr(i);
}

}  // namespace yol
