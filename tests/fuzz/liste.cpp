// A product list's texts as a page or another program may have stored them, read by the
// host's list scanners: the head of a list for a first screen, the records' index and
// what changed between two versions. The input is two texts (the older and the newer
// version), split at its first NUL byte.
// Nothing may crash or hang the host; for texts that are JSON arrays, the head is a JSON
// array of the first records, and what changed is JSON that brings the older version's
// records to the newer's: each record the newer has that the older has not is there, a
// text compared with its own index has nothing changed.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "local/belge.h"

namespace {

using kopru::json;

[[noreturn]] void bulundu(const char* ne, std::string_view a, std::string_view b) {
  std::fprintf(stderr, "%s\nolder (%zu bytes): %.200s\nnewer (%zu bytes): %.200s\n", ne, a.size(),
               std::string(a).c_str(), b.size(), std::string(b).c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boy) {
  std::string_view girdi(reinterpret_cast<const char*>(veri), boy);
  size_t nul = girdi.find('\0');
  std::string_view eski = girdi.substr(0, nul), yeni = nul == std::string_view::npos ? "" : girdi.substr(nul + 1);

  const json je = json::parse(eski, nullptr, false), jy = json::parse(yeni, nullptr, false);
  for (size_t adet : {size_t{1}, size_t{3}}) {
    std::string bas = yerel::jsonDizisininBasi(eski, adet);
    if (!je.is_array()) continue;
    json jb = json::parse(bas, nullptr, false);
    if (!jb.is_array() || jb.size() != std::min(adet, je.size()))
      bulundu("the head is not the first records", eski, bas);
    for (size_t i = 0; i < jb.size(); ++i)
      if (jb[i] != je[i]) bulundu("a record of the head is not the list's", eski, bas);
  }

  auto d = yerel::dizinYap(eski, "e");
  if (!d) return 0;
  std::shared_ptr<const yerel::BelgeYazici::Dizin> kendi;
  auto ayni = yerel::degisenler(*d, eski, "e", kendi);
  if (!ayni || *ayni != R"({"surum":"e","kayitlar":[],"silinen":[]})")
    bulundu("a text changed against itself", eski, eski);
  std::shared_ptr<const yerel::BelgeYazici::Dizin> sonraki;
  auto c = yerel::degisenler(*d, yeni, "y", sonraki);
  if (!c || !je.is_array() || !jy.is_array()) return 0;
  json jc = json::parse(*c, nullptr, false);
  if (!jc.is_object() || !jc["kayitlar"].is_array() || !jc["silinen"].is_array())
    bulundu("what changed is no JSON of its form", eski, yeni);
  // Every record of the newer version is in the older or among the changed ones.
  std::multiset<std::string> eskiler, degisen;
  for (const auto& k : je) eskiler.insert(k.dump());
  for (const auto& k : jc["kayitlar"]) degisen.insert(k.dump());
  for (const auto& k : jy)
    if (!eskiler.contains(k.dump()) && !degisen.contains(k.dump())) bulundu("a changed record left out", eski, yeni);
  return 0;
}
