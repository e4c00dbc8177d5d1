// Page messages as the host receives them, decoded, called and answered by the
// bridge. An input starting with a NUL byte is a recipe for a message built the
// way page script builds one (JSON.stringify of JavaScript values, lone UTF-16
// surrogates and deep nesting included); one starting with byte 1 a recipe for a
// request to the body address, as an engine hands it over; any other input is the
// message text. A body request is answered once, and its body is read only when it
// is the window's own and carries the window's key.
// Nothing may crash the host, every answer must be a settling script the page can
// run, and a message the page's own glue writes must reach its function.
#include "host/kopru.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

using kopru::json;

// Host functions of the system's parameter and result types.
const std::map<std::string, kopru::Baglanti>& baglantilar() {
  static const auto* b = new std::map<std::string, kopru::Baglanti>{
      {"yanki", kopru::baglantiYap([](std::string s) { return s; })},
      {"baslik", kopru::baglantiYap([](std::string) {})},
      {"tema", kopru::baglantiYap([](bool, std::string) {})},
      {"yaz", kopru::baglantiYap([](std::string ad, std::string veri) { return ad.size() <= veri.size(); })},
      {"kur", kopru::baglantiYap([](std::vector<std::string> l) {
         return json{{"ok", !l.empty()}, {"mesaj", l.empty() ? std::string() : l.front()}};
       })},
      {"dene", kopru::baglantiYap([](bool ok, std::string s) -> kopru::sonuc<std::string> {
         if (ok) return {s, {}};
         return {"", kopru::hata(s)};
       })},
      {"hata", kopru::baglantiYap([](std::string s) -> kopru::hata { return s.empty() ? kopru::hata() : s; })},
      {"kalan", kopru::baglantiYap([](std::string a, kopru::kalan<std::string> r) {
         r.degerler.insert(r.degerler.begin(), a);
         return r.degerler;
       })},
      {"durum", kopru::baglantiYap([] {
         return json{{"kurulu", false}, {"surum", "1.1.0"}};
       })},
  };
  return *b;
}

[[noreturn]] void bulundu(const char* ne, const std::string& mesaj) {
  std::fprintf(stderr, "%s\nmessage (%zu bytes): %.300s\n", ne, mesaj.size(), mesaj.c_str());
  std::abort();
}

// What the host does with one message (the window's message handler): the settling
// script, or nothing when the message is refused.
std::optional<std::string> isle(const std::string& metin) {
  kopru::rpcMessage m;
  if (kopru::mesajiCoz(metin, m)) return std::nullopt;
  auto it = baglantilar().find(m.Method);
  return kopru::sonucBetigi(m.ID, kopru::callbinding(it == baglantilar().end() ? nullptr : &it->second, m));
}

// A settling script for the call: it resolves or rejects entry `id` with one JSON value.
void betikDenetle(const std::string& betik, int64_t id, const std::string& mesaj) {
  std::string n = std::to_string(id);
  std::string bas = "window._rpc[" + n + "].", son = "); window._rpc[" + n + "] = undefined";
  size_t ac = betik.find('(');
  if (betik.compare(0, bas.size(), bas) != 0 || betik.size() < ac + son.size() ||
      betik.compare(betik.size() - son.size(), son.size(), son) != 0)
    bulundu("settling script of the wrong shape", mesaj);
  std::string yontem = betik.substr(bas.size(), ac - bas.size());
  if (yontem != "resolve" && yontem != "reject") bulundu("settling script neither resolves nor rejects", mesaj);
  std::string deger = betik.substr(ac + 1, betik.size() - son.size() - ac - 1);
  if (!json::accept(deger)) bulundu("settling script carries no JSON value", mesaj);
  if (yontem == "reject" && !json::parse(deger).is_string()) bulundu("rejection without a text", mesaj);
}

// ---- Messages as page script writes them ----

void utf8Ekle(std::string& o, uint32_t c) {
  if (c < 0x80) {
    o += static_cast<char>(c);
  } else if (c < 0x800) {
    o += static_cast<char>(0xC0 | (c >> 6));
    o += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    o += static_cast<char>(0xE0 | (c >> 12));
    o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    o += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    o += static_cast<char>(0xF0 | (c >> 18));
    o += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    o += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool yuksekYarim(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool dusukYarim(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A JavaScript string: UTF-16 code units, weighted towards what breaks decoders.
std::u16string jsMetni(FuzzedDataProvider& f) {
  std::u16string s;
  size_t n = f.ConsumeIntegralInRange<size_t>(0, 24);
  for (size_t i = 0; i < n && f.remaining_bytes(); ++i) {
    switch (f.ConsumeIntegralInRange(0, 6)) {
      case 0:
        s += static_cast<char16_t>(f.ConsumeIntegralInRange(0x20, 0x7E));
        break;
      case 1:
        s += static_cast<char16_t>(f.ConsumeIntegralInRange(0, 0x1F));
        break;
      case 2:
        s += static_cast<char16_t>(f.ConsumeIntegralInRange(0xD800, 0xDBFF));
        break;  // a high half
      case 3:
        s += static_cast<char16_t>(f.ConsumeIntegralInRange(0xDC00, 0xDFFF));
        break;  // a low half
      case 4:
        s += u"\U0001F34E";
        break;  // a whole pair
      case 5:
        s += u"\"\\";
        break;
      default:
        s += f.ConsumeIntegral<char16_t>();
        break;
    }
  }
  return s;
}

// JSON.stringify of a string: lone halves are written as \u escapes, the rest as UTF-8.
void jsonMetniYaz(std::string& o, const std::u16string& s) {
  char kacis[8];
  o += '"';
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (yuksekYarim(c) && i + 1 < s.size() && dusukYarim(s[i + 1])) {
      utf8Ekle(o, 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else if (c == '"' || c == '\\') {
      o += '\\';
      o += static_cast<char>(c);
    } else if (c == '\n') {
      o += "\\n";
    } else if (c == '\t') {
      o += "\\t";
    } else if (c < 0x20 || yuksekYarim(c) || dusukYarim(c)) {
      std::snprintf(kacis, sizeof kacis, "\\u%04x", static_cast<unsigned>(c));
      o += kacis;
    } else {
      utf8Ekle(o, c);
    }
  }
  o += '"';
}

// The text as the host should see it: every lone half stands for U+FFFD.
std::string beklenenMetin(const std::u16string& s) {
  std::string o;
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (yuksekYarim(c) && i + 1 < s.size() && dusukYarim(s[i + 1])) {
      utf8Ekle(o, 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else {
      utf8Ekle(o, yuksekYarim(c) || dusukYarim(c) ? 0xFFFD : c);
    }
  }
  return o;
}

// Any JavaScript value that JSON.stringify writes, nested up to `derinlik` levels
// by recursion, or far deeper as one long run of brackets.
void jsDegeri(FuzzedDataProvider& f, std::string& o, int derinlik) {
  switch (f.ConsumeIntegralInRange(0, 7)) {
    case 0:
      o += "null";
      break;
    case 1:
      o += f.ConsumeBool() ? "true" : "false";
      break;
    case 2:
      o += std::to_string(f.ConsumeIntegral<int64_t>());
      break;
    case 3: {
      double d = f.ConsumeFloatingPoint<double>();
      if (!std::isfinite(d)) {
        o += "null";  // as JSON.stringify writes NaN and the infinities
      } else {
        char s[32];
        std::snprintf(s, sizeof s, "%.17g", d);
        o += s;
      }
      break;
    }
    case 4:
      jsonMetniYaz(o, jsMetni(f));
      break;
    case 5:
    case 6: {
      bool nesne = f.ConsumeBool();
      size_t n = derinlik > 0 ? f.ConsumeIntegralInRange<size_t>(0, 4) : 0;
      o += nesne ? '{' : '[';
      for (size_t i = 0; i < n; ++i) {
        if (i) o += ',';
        if (nesne) {
          jsonMetniYaz(o, jsMetni(f));
          o += ':';
        }
        jsDegeri(f, o, derinlik - 1);
      }
      o += nesne ? '}' : ']';
      break;
    }
    default: {
      // Up to 2^17 levels: far past any recursive walk's stack, while a run stays
      // well under a second with the sanitizers (2^20 took tens of seconds of a
      // loaded machine, most of it the allocator; the unit tests go to 10^6).
      size_t n = size_t{1} << f.ConsumeIntegralInRange(0, 17);
      for (size_t i = 0; i < n; ++i) o += (i & 1) ? "{\"a\":" : "[";
      o += "0";
      for (size_t i = n; i-- > 0;) o += (i & 1) ? "}" : "]";
      break;
    }
  }
}

void tarifliMesaj(FuzzedDataProvider& f) {
  static const std::vector<std::string> adlar = [] {
    std::vector<std::string> v;
    for (const auto& [ad, b] : baglantilar()) v.push_back(ad);
    v.push_back("yok");
    return v;
  }();
  // Mostly what the glue writes: {"id":n,"method":name,"params":[...]}; else anything
  // in any of the three places, as a page posting by hand may send.
  bool yapistirma = f.ConsumeIntegralInRange(0, 3) != 0;
  int64_t id = f.ConsumeIntegralInRange<int64_t>(1, int64_t{1} << 53);
  std::u16string ad16;
  if (f.ConsumeBool()) {
    const std::string& a = adlar[f.ConsumeIntegralInRange<size_t>(0, adlar.size() - 1)];  // ASCII names
    ad16.assign(a.begin(), a.end());
  } else {
    ad16 = jsMetni(f);
  }
  std::string ad = beklenenMetin(ad16);
  std::u16string yanki;  // the argument of a one-text call to the echo function
  bool yankiCagrisi = false;
  std::string o = "{\"id\":";
  if (yapistirma)
    o += std::to_string(id);
  else
    jsDegeri(f, o, 3);
  o += ",\"method\":";
  if (yapistirma) {
    jsonMetniYaz(o, ad16);
  } else {
    jsDegeri(f, o, 3);
  }
  o += ",\"params\":";
  if (yapistirma && ad == "yanki" && f.ConsumeBool()) {
    yankiCagrisi = true;
    yanki = jsMetni(f);
    o += '[';
    jsonMetniYaz(o, yanki);
    o += ']';
  } else if (yapistirma) {
    size_t n = f.ConsumeIntegralInRange<size_t>(0, 4);
    o += '[';
    for (size_t i = 0; i < n; ++i) {
      if (i) o += ',';
      jsDegeri(f, o, 3);
    }
    o += ']';
  } else {
    jsDegeri(f, o, 3);
  }
  o += '}';

  auto betik = isle(o);
  if (!betik) {
    if (yapistirma) bulundu("a message written by the page's glue was refused", o);
    return;
  }
  kopru::rpcMessage m;
  kopru::mesajiCoz(o, m);
  betikDenetle(*betik, m.ID, o);
  if (yankiCagrisi) {
    std::string beklenen = "window._rpc[" + std::to_string(id) + "].resolve(" + json(beklenenMetin(yanki)).dump() +
                           "); window._rpc[" + std::to_string(id) + "] = undefined";
    if (*betik != beklenen) bulundu("the echo function did not get the page's text", o);
  }
}

}  // namespace

// ---- Requests to the body address ----

void govdeIstegi(FuzzedDataProvider& f) {
  static const std::string taban = "https://govde.zenira.test/zn/0123456789abcdef0123456789abcdef/";
  static const std::string kendi = "https://yerel.zenira.test";
  auto izinli = [](const std::string& a) { return a.starts_with(kendi); };
  auto secim = [&](std::initializer_list<const char*> l) {
    std::vector<std::string> v(l.begin(), l.end());
    v.push_back(f.ConsumeRandomLengthString(200));
    return v[f.ConsumeIntegralInRange<size_t>(0, v.size() - 1)];
  };
  platform::GovdeIstegi i;
  i.yontem = secim({"GET", "POST", "PUT", ""});
  std::string on = secim({"", "https://govde.zenira.test/zn/"});
  i.adres = (on.empty() ? taban : on) + f.ConsumeRandomLengthString(300);
  i.koken = secim({"", "null", "https://yerel.zenira.test", "https://yabanci.test"});
  i.belge = secim({"", "https://yerel.zenira.test/", "about:srcdoc", "https://yabanci.test/"});
  i.anaBelge = f.ConsumeBool();
  if (f.ConsumeBool()) i.govdeBoyu = f.ConsumeIntegral<uint64_t>();
  std::string govde = f.ConsumeRandomLengthString(1000);
  auto sonuc = static_cast<platform::GovdeOkuma>(f.ConsumeIntegralInRange<int>(0, 3));
  int okundu = 0, yanit = 0;
  if (f.ConsumeBool())
    i.govdeOku = [&](std::string& g) {
      ++okundu;
      g = govde;
      return sonuc;
    };
  kopru::GovdeIsleyici yol = [](kopru::GovdeCagrisi& c, kopru::GovdeYanitla y) {
    std::string g;
    if (auto red = kopru::govdeyiOku(c, g)) return y(*red);
    y(kopru::govdeMetni(200, std::to_string(g.size())));
  };
  kopru::govdeIstegi(i, taban, izinli, [&](const std::string& ad) { return ad == "veri" ? &yol : nullptr; },
                     [&](platform::GovdeYaniti) { ++yanit; });
  std::string ozet = i.yontem + " " + i.adres + " Origin " + i.koken + " from " + i.belge;
  if (yanit != 1) bulundu("a body request answered other than once", ozet);
  const bool kokenYok = i.koken.empty() || i.koken == "null";
  const bool sahibi = (kokenYok ? i.anaBelge && !i.belge.empty() : izinli(i.koken)) &&
                      (i.belge.empty() || izinli(i.belge));
  if (okundu && (!i.adres.starts_with(taban) || !sahibi)) bulundu("a refused request had its body read", ozet);
  if (okundu > 1) bulundu("a body read twice", ozet);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boy) {
  if (boy > 0 && veri[0] == 1) {
    FuzzedDataProvider f(veri + 1, boy - 1);
    govdeIstegi(f);
    return 0;
  }
  if (boy > 0 && veri[0] == 0) {
    FuzzedDataProvider f(veri + 1, boy - 1);
    tarifliMesaj(f);
    return 0;
  }
  std::string metin(reinterpret_cast<const char*>(veri), boy);
  if (auto betik = isle(metin)) {
    kopru::rpcMessage m;
    kopru::mesajiCoz(metin, m);
    betikDenetle(*betik, m.ID, metin);
  }
  return 0;
}
