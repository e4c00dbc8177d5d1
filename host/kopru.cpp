#include "host/kopru.h"

#include "temel/metin.h"

namespace kopru {

namespace {
std::string jsonMetni(const std::string& s) { return json(s).dump(-1, ' ', false, json::error_handler_t::replace); }
}  // namespace

std::string yapistirmaBetigi(const std::string& ad) {
  return "(function(){var name=" + jsonMetni(ad) +
         ";var RPC=window._rpc=(window._rpc||{nextSeq:1});"
         "window[name]=function(){var seq=RPC.nextSeq++;"
         "var promise=new Promise(function(resolve,reject){RPC[seq]={resolve:resolve,reject:reject};});"
         "window.external.invoke(JSON.stringify({id:seq,method:name,params:Array.prototype.slice.call(arguments)}));"
         "return promise;};})()";
}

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

CagriSonucu callbinding(const Baglanti* b, rpcMessage& m) {
  if (!b) return {};
  size_t n = m.Params.size();
  bool uygun = b->sonuDegisken ? n + 1 >= b->parametreSayisi : n == b->parametreSayisi;
  if (!uygun) return {std::nullopt, std::string("function arguments mismatch")};
  for (const auto& p : m.Params)
    if (icIceDerinlik(p) > icIceSiniri) return {std::nullopt, std::string("function argument nested too deeply")};
  try {
    return b->cagir(m.Params);
  } catch (const json::exception& e) {
    return {std::nullopt, metin::kisalt(e.what())};
  }
}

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

}  // namespace kopru
