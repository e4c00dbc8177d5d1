/*
 * Carries calls and large texts between page script and host functions. A script made by
 * yapistirmaBetigi posts a JSON message. mesajiCoz decodes it, callbinding checks the arguments
 * and runs the bound function, and sonucBetigi turns the result into a script that settles the
 * page's promise. Bodies take another road: govdeIstegi checks the address, the asker and the
 * query in that order before a route runs, and the route then calls govdeyiOku. On both roads a
 * shared holder, emptied at the first answer, lets only one answer through.
 */
#include "host/kopru.h"

#include <memory>
#include <random>
#include <utility>

#include "temel/metin.h"

namespace kopru {

namespace {
// Without the replace handler, dump would throw on text that is not valid UTF-8, and a rejection
// could not be written.
std::string jsonMetni(const std::string& s) { return json(s).dump(-1, ' ', false, json::error_handler_t::replace); }
}  // namespace

// All bound names share window._rpc and its nextSeq counter, so two functions never use the same
// id. The resolve and reject pair is stored under seq before the message goes out, because
// sonucBetigi's script looks it up by that id.
std::string yapistirmaBetigi(const std::string& ad) {
  return "(function(){var name=" + jsonMetni(ad) +
         ";var RPC=window._rpc=(window._rpc||{nextSeq:1});"
         "window[name]=function(){var seq=RPC.nextSeq++;"
         "var promise=new Promise(function(resolve,reject){RPC[seq]={resolve:resolve,reject:reject};});"
         "window.external.invoke(JSON.stringify({id:seq,method:name,params:Array.prototype.slice.call(arguments)}));"
         "return promise;};})()";
}

// Walks the value with its own stack of pointers into j, so a deeply nested page value cannot
// exhaust the program's stack. [] gives 1, [[1]] gives 2.
size_t icIceDerinlik(const json& j) {
  size_t enDerin = 0;
  std::vector<std::pair<const json*, size_t>> yigin{{&j, 0}};
  while (!yigin.empty()) {
    auto [d, derinlik] = yigin.back();
    yigin.pop_back();
    if (!d->is_structured()) continue;
    enDerin = std::max(enDerin, derinlik + 1);
    for (const auto& e : *d)
      if (e.is_structured()) yigin.push_back({&e, derinlik + 1});
  }
  return enDerin;
}

// Absent or null fields keep their defaults: ID 0, an empty Method, no Params. On an error found
// after the reset, m keeps the fields read so far, so a wrong params still leaves the ID in place.
std::optional<std::string> mesajiCoz(const std::string& metin, rpcMessage& m) {
  try {
    // The parser itself keeps its own stack, not the program's; and a text cut
    // inside an emoji must not cost the page its call.
    auto onarilmis = metin::yalnizVekilleriOnar(metin);
    json j = json::parse(onarilmis ? *onarilmis : metin);
    if (!j.is_object()) return "cannot decode " + std::string(j.type_name()) + " into a call message";
    m = rpcMessage{};
    // Errors name the type of what was found, never the value: a page may post anything.
    if (auto it = j.find("id"); it != j.end() && !it->is_null()) {
      if (!it->is_number_integer())
        return "id: cannot decode " + std::string(it->type_name()) + " into a signed 64-bit integer";
      // The parser keeps non-negative integers as unsigned, so 9223372036854775808 passes the
      // integer test above and would turn negative in the conversion.
      if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
        return "id: " + it->dump() + " is out of the signed 64-bit range";
      m.ID = it->get<int64_t>();
    }
    if (auto it = j.find("method"); it != j.end() && !it->is_null()) {
      if (!it->is_string()) return "method: cannot decode " + std::string(it->type_name()) + " into a text";
      m.Method = it->get<std::string>();
    }
    if (auto it = j.find("params"); it != j.end() && !it->is_null()) {
      if (!it->is_array()) return "params: cannot decode " + std::string(it->type_name()) + " into an array";
      m.Params.reserve(it->size());
      for (auto& e : *it) m.Params.push_back(std::move(e));
    }
    return std::nullopt;
  } catch (const json::exception& e) {
    return metin::kisalt(e.what());
  }
}

void callbinding(const Baglanti* b, rpcMessage& m, std::function<void(CagriSonucu)> bitir) {
  // An unknown function answers with neither value nor error, which sonucBetigi turns into
  // resolve(null).
  if (!b) return bitir({});
  size_t n = m.Params.size();
  // A variadic last parameter may receive nothing: with 3 parameters, 2 arguments are enough,
  // while a fixed list needs exactly 3.
  bool uygun = b->sonuDegisken ? n + 1 >= b->parametreSayisi : n == b->parametreSayisi;
  if (!uygun) return bitir({std::nullopt, std::string("function arguments mismatch")});
  for (const auto& p : m.Params)
    if (icIceDerinlik(p) > icIceSiniri)
      return bitir({std::nullopt, std::string("function argument nested too deeply")});
  // The depth check has to come before this point, since decoding and copying the arguments walk
  // them recursively.
  if (b->cagirSonra) {
    // Decoding fails before the function runs, so the answer cannot come twice.
    auto tek = std::make_shared<std::function<void(CagriSonucu)>>(std::move(bitir));
    try {
      // The holder is emptied before the answer is passed on, so a second answer, even one made
      // from inside the first, finds nothing to call.
      b->cagirSonra(m.Params, [tek](CagriSonucu s) {
        if (*tek) std::exchange(*tek, nullptr)(std::move(s));
      });
    } catch (const json::exception& e) {
      if (*tek) std::exchange(*tek, nullptr)({std::nullopt, metin::kisalt(e.what())});
    }
    return;
  }
  CagriSonucu s;
  try {
    s = b->cagir(m.Params);
  } catch (const json::exception& e) {
    s = {std::nullopt, metin::kisalt(e.what())};
  }
  bitir(std::move(s));
}

CagriSonucu callbinding(const Baglanti* b, rpcMessage& m) {
  CagriSonucu s;
  callbinding(b, m, [&s](CagriSonucu r) { s = std::move(r); });
  return s;
}

// A value that is too deep or cannot be written becomes a rejection, so the promise is still
// settled. Either script then clears the id's entry, so the page does not keep finished calls.
std::string sonucBetigi(int64_t id, const CagriSonucu& s) {
  std::string n = std::to_string(id);
  std::string hataMetni;
  if (!s.hata && s.deger && icIceDerinlik(*s.deger) > icIceSiniri) {
    hataMetni = "value nested too deeply";
  } else if (!s.hata) {
    try {
      // Bytes that are not UTF-8 become U+FFFD: a document with a stray byte must still reach the page.
      std::string deger = s.deger ? s.deger->dump(-1, ' ', false, json::error_handler_t::replace) : "null";
      return "window._rpc[" + n + "].resolve(" + deger + "); window._rpc[" + n + "] = undefined";
    } catch (const json::exception& e) {
      hataMetni = e.what();
    }
  } else {
    hataMetni = *s.hata;
  }
  return "window._rpc[" + n + "].reject(" + jsonMetni(hataMetni) + "); window._rpc[" + n + "] = undefined";
}

std::string govdeAnahtari() {
  std::random_device r;
  static constexpr char onaltilik[] = "0123456789abcdef";
  std::string a;
  for (int i = 0; i < 4; ++i) {
    // Each draw gives 32 bits, written as 8 digits from the lowest four bits up; four draws make
    // the 32 digits.
    uint32_t v = r();
    for (int j = 0; j < 8; ++j, v >>= 4) a += onaltilik[v & 15];
  }
  return a;
}

namespace {
std::optional<std::string> yuzdeCoz(std::string_view s) {
  std::string o;
  o.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      o += ' ';
    } else if (s[i] != '%') {
      o += s[i];
    } else {
      // Both digits must lie inside the text: "%41" has size 3 and passes, "%4" has size 2 and is
      // refused.
      if (i + 2 >= s.size()) return std::nullopt;
      int a = metin::onaltilikDeger(s[i + 1]), b = metin::onaltilikDeger(s[i + 2]);
      if (a < 0 || b < 0) return std::nullopt;
      o += static_cast<char>(a * 16 + b);
      i += 2;
    }
  }
  return o;
}
}  // namespace

// Empty pieces are skipped and a piece without "=" gets an empty value: "a=1&&b" gives a as "1"
// and b as "". Only the first "=" splits, so "a=b=c" gives "b=c".
std::optional<std::map<std::string, std::string>> sorguCoz(std::string_view sorgu) {
  std::map<std::string, std::string> m;
  while (!sorgu.empty()) {
    size_t son = sorgu.find('&');
    std::string_view parca = sorgu.substr(0, son);
    sorgu = son == std::string_view::npos ? std::string_view() : sorgu.substr(son + 1);
    if (parca.empty()) continue;
    size_t esit = parca.find('=');
    auto ad = yuzdeCoz(parca.substr(0, esit));
    auto deger = yuzdeCoz(esit == std::string_view::npos ? std::string_view() : parca.substr(esit + 1));
    // Names are compared after decoding, so "a=1&%61=2" counts as a name given twice.
    if (!ad || !deger || !m.emplace(std::move(*ad), std::move(*deger)).second) return std::nullopt;
  }
  return m;
}

platform::GovdeYaniti govdeMetni(int durum, std::string metin) {
  platform::GovdeYaniti y;
  y.durum = durum;
  y.govde = std::move(metin);
  return y;
}

std::optional<std::string> govdeSahibiReddi(const platform::GovdeIstegi& istek,
                                            const std::function<bool(const std::string&)>& izinli) {
  // With no izinli set, nothing counts as the window's own, so any named origin or document is
  // foreign.
  auto kendi = [&](const std::string& a) { return izinli && izinli(a); };
  const bool kokenYok = istek.koken.empty() || istek.koken == "null";
  if (!kokenYok && !kendi(istek.koken)) return "a foreign origin";
  // Tested even when the Origin was accepted: a foreign document is refused whatever origin comes
  // with it.
  if (!istek.belge.empty() && !kendi(istek.belge)) return "a foreign document";
  if (!kokenYok) return std::nullopt;
  // No origin of its own to go by: a sandboxed frame, a request without CORS from any
  // frame, or the top document on an engine that sends none for its own origin.
  if (istek.anaBelge && !istek.belge.empty()) return std::nullopt;
  return istek.koken.empty() ? "no Origin" : "an opaque origin";
}

void govdeIstegi(platform::GovdeIstegi& istek, std::string_view taban,
                 const std::function<bool(const std::string&)>& izinli,
                 const std::function<const GovdeIsleyici*(const std::string&)>& yol, GovdeYanitla yanitla) {
  // Every answer is the page's alone: never cached, and readable across origins only by
  // the window's own origin that asked.
  std::string izinliKoken =
      !istek.koken.empty() && istek.koken != "null" && izinli && izinli(istek.koken) ? istek.koken : std::string();
  // Holds its own copies of the callback and the origin, so it still works when a route answers
  // after govdeIstegi has returned.
  auto gonder = [yanitla = std::move(yanitla), izinliKoken](platform::GovdeYaniti y) {
    y.basliklar.emplace_back("Cache-Control", "no-store");
    if (!izinliKoken.empty()) {
      y.basliklar.emplace_back("Access-Control-Allow-Origin", izinliKoken);
      y.basliklar.emplace_back("Access-Control-Expose-Headers", "Zn-Surum");
    }
    yanitla(std::move(y));
  };
  auto reddet = [&](const std::string& neden) {
    // The reason goes to the log alone; the page reads only "forbidden".
    metin::gunluk("body request refused (" + neden + "): " + metin::kisalt(istek.yontem, 16) + " " +
                  metin::kisalt(istek.adres) + " from " +
                  metin::kisalt(istek.belge.empty() ? istek.koken : istek.belge));
    gonder(govdeMetni(403, "forbidden"));
  };
  // The key is the window's; a document of another origin cannot have it, and the engine's
  // word on whose the request is must say it is the window's own too.
  if (taban.empty()) return reddet("the window takes no bodies");
  // Any address starts with an empty text, so the empty taban must be refused before this test.
  if (!std::string_view(istek.adres).starts_with(taban)) return reddet("not the window's address");
  if (auto neden = govdeSahibiReddi(istek, izinli)) return reddet(*neden);
  std::string_view kalan = std::string_view(istek.adres).substr(taban.size());
  size_t soru = kalan.find('?');
  std::string ad(kalan.substr(0, soru));
  if (size_t diyez = ad.find('#'); diyez != std::string::npos) ad.resize(diyez);
  std::string_view sorgu = soru == std::string_view::npos ? std::string_view() : kalan.substr(soru + 1);
  if (size_t diyez = sorgu.find('#'); diyez != std::string_view::npos) sorgu = sorgu.substr(0, diyez);
  const GovdeIsleyici* is = yol ? yol(ad) : nullptr;
  // Comes after the ownership checks, so a foreign asker gets 403 for every name and cannot learn
  // which routes exist.
  if (!is) return gonder(govdeMetni(404, "not found: " + metin::kisalt(ad, 40)));
  auto parametreler = sorguCoz(sorgu);
  if (!parametreler)
    return gonder(govdeMetni(400, "bad request: the query is not name=value pairs with valid escapes"));
  // A request that only asks ends here: it has passed the same checks, but neither the route nor
  // the body is touched.
  if (istek.yalnizSor) return gonder(govdeMetni(100, "continue"));
  // Lives only until this function returns, so a route that answers later must first take what it
  // needs out of it.
  GovdeCagrisi c{istek.yontem, std::move(*parametreler), istek.govdeBoyu, istek.govdeOku};
  // The route may answer later; whatever it throws now is its answer.
  auto tek = std::make_shared<GovdeYanitla>(std::move(gonder));
  // gonder has been moved into the holder, so from here on neither it nor reddet may be used. An
  // exception thrown after the route has answered is dropped here.
  auto bir = [tek](platform::GovdeYaniti y) {
    if (*tek) std::exchange(*tek, nullptr)(std::move(y));
  };
  try {
    (*is)(c, bir);
  } catch (const std::exception& e) {
    bir(govdeMetni(500, metin::kisalt(e.what())));
  }
}

std::optional<platform::GovdeYaniti> govdeyiOku(GovdeCagrisi& c, std::string& govde) {
  using platform::GovdeOkuma;
  const std::string sinir = std::to_string(platform::EN_BUYUK_GOVDE);
  // Refuses by the announced size before reading anything; a body of exactly the limit passes.
  if (c.govdeBoyu && *c.govdeBoyu > platform::EN_BUYUK_GOVDE)
    return govdeMetni(413, "body too large: more than " + sinir + " bytes");
  if (!c.govdeOku) return std::nullopt;
  // Read once: the engine's stream cannot be read again.
  auto oku = std::exchange(c.govdeOku, nullptr);
  switch (oku(govde)) {
    case GovdeOkuma::tamam:
      // A size that differs from the announced one leaves the switch and ends as 400, like a body
      // cut off on the way.
      if (c.govdeBoyu && govde.size() != *c.govdeBoyu) break;  // shorter than the engine said
      return std::nullopt;
    case GovdeOkuma::fazla:
      // Swapping with a temporary gives the memory back at once, which clear() need not do.
      std::string().swap(govde);
      return govdeMetni(413, "body too large: more than " + sinir + " bytes");
    case GovdeOkuma::okunamaz:
      std::string().swap(govde);
      return govdeMetni(403, "forbidden: this body cannot be read here");
    case GovdeOkuma::kesildi:
      break;
  }
  std::string().swap(govde);
  return govdeMetni(400, "bad request: the body did not arrive whole");
}

}  // namespace kopru
