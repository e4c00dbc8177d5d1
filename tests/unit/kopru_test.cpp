/*
 * Checks the bridge between page script and native functions, over two routes. A posted message is
 * decoded by mesajiCoz, run by callbinding on a function wrapped with baglantiYap, and turned by
 * sonucBetigi into script that settles the page's promise. Bodies travel separately through
 * govdeIstegi, which checks the request before handing it to a named route. Bad input on either
 * route has to end in an error text, a rejected promise or a status code, and must not stop the
 * program.
 */
#include "host/kopru.h"

#include <gtest/gtest.h>

namespace {

using kopru::json;

// Runs one call from posted text to answering script. The decoding result is dropped, so use it
// only with messages that decode; otherwise the id in the script means nothing.
std::string betik(const kopru::Baglanti& b, const std::string& mesaj) {
  kopru::rpcMessage m;
  kopru::mesajiCoz(mesaj, m);
  return kopru::sonucBetigi(m.ID, kopru::callbinding(&b, m));
}

TEST(Kopru, SonucTurleri) {
  auto yok = kopru::baglantiYap([] {});
  auto metin = kopru::baglantiYap([](std::string a, bool b) { return a + (b ? "!" : "?"); });
  // Keys come out sorted, so "mesaj" precedes "ok" in the expected script although it is given
  // second.
  auto nesne = kopru::baglantiYap([] { return json{{"ok", true}, {"mesaj", "Kuruldu"}}; });
  auto liste = kopru::baglantiYap([](std::vector<std::string> l) { return l.size(); });
  // An empty hata means success and resolves with null, while one holding a text rejects with that
  // text.
  auto hataYok = kopru::baglantiYap([]() -> kopru::hata { return {}; });
  auto hataVar = kopru::baglantiYap([]() -> kopru::hata { return "olmadı"; });
  // When a value and an error are returned together the error wins: "atılır" is thrown away and
  // the promise rejects with "bozuk".
  auto ikili = kopru::baglantiYap([](bool ok) -> kopru::sonuc<std::string> {
    if (ok) return {"değer", {}};
    return {"atılır", kopru::hata("bozuk")};
  });
  // A pair whose second part is no error can still be wrapped; the complaint only comes when it is
  // called.
  auto ikinciHataDegil = kopru::baglantiYap([] { return std::pair<int, int>{1, 2}; });
  // The last parameter collects whatever follows the fixed ones, possibly nothing. So ["n",1,2,3]
  // gives "n3" and ["n"] gives "n0", but an empty list still lacks the fixed argument and is a
  // mismatch.
  auto degisken =
      kopru::baglantiYap([](std::string a, kopru::kalan<int> r) { return a + std::to_string(r.degerler.size()); });

  struct D {
    // Rows point at the bindings above, which must therefore outlive the table.
    const kopru::Baglanti* b;
    std::string mesaj, beklenen;
  };
  // Each script settles the promise first and then clears its slot. The argument count has to
  // match exactly for a function without a collecting parameter: one or three arguments for metin
  // are both refused. A wrong type rejects with the JSON library's own wording, so a library
  // update that rewords it would fail that row.
  const std::vector<D> durumlar = {
      {&yok, R"({"id":1,"method":"f","params":[]})", "window._rpc[1].resolve(null); window._rpc[1] = undefined"},
      {&yok, R"({"id":2,"method":"f"})", "window._rpc[2].resolve(null); window._rpc[2] = undefined"},
      {&metin, R"({"id":3,"method":"f","params":["ş",true]})",
       R"(window._rpc[3].resolve("ş!"); window._rpc[3] = undefined)"},
      {&metin, R"({"id":4,"method":"f","params":["a"]})",
       R"(window._rpc[4].reject("function arguments mismatch"); window._rpc[4] = undefined)"},
      {&metin, R"({"id":5,"method":"f","params":["a",true,3]})",
       R"(window._rpc[5].reject("function arguments mismatch"); window._rpc[5] = undefined)"},
      {&metin, R"({"id":6,"method":"f","params":[7,true]})",
       R"(window._rpc[6].reject("[json.exception.type_error.302] type must be string, but is number"); window._rpc[6] = undefined)"},
      {&nesne, R"({"id":7,"method":"f","params":[]})",
       R"(window._rpc[7].resolve({"mesaj":"Kuruldu","ok":true}); window._rpc[7] = undefined)"},
      {&liste, R"({"id":8,"method":"f","params":[["a","b"]]})",
       "window._rpc[8].resolve(2); window._rpc[8] = undefined"},
      {&hataYok, R"({"id":9,"method":"f","params":[]})", "window._rpc[9].resolve(null); window._rpc[9] = undefined"},
      {&hataVar, R"({"id":10,"method":"f","params":[]})",
       R"(window._rpc[10].reject("olmadı"); window._rpc[10] = undefined)"},
      {&ikili, R"({"id":11,"method":"f","params":[true]})",
       R"(window._rpc[11].resolve("değer"); window._rpc[11] = undefined)"},
      {&ikili, R"({"id":12,"method":"f","params":[false]})",
       R"(window._rpc[12].reject("bozuk"); window._rpc[12] = undefined)"},
      {&ikinciHataDegil, R"({"id":13,"method":"f","params":[]})",
       R"(window._rpc[13].reject("second return value must be an error"); window._rpc[13] = undefined)"},
      {&degisken, R"({"id":14,"method":"f","params":["n",1,2,3]})",
       R"(window._rpc[14].resolve("n3"); window._rpc[14] = undefined)"},
      {&degisken, R"({"id":15,"method":"f","params":["n"]})",
       R"(window._rpc[15].resolve("n0"); window._rpc[15] = undefined)"},
      {&degisken, R"({"id":16,"method":"f","params":[]})",
       R"(window._rpc[16].reject("function arguments mismatch"); window._rpc[16] = undefined)"},
      // Pages pass undefined as null: it decodes into the empty value.
      {&metin, R"({"id":17,"method":"f","params":[null,null]})",
       R"(window._rpc[17].resolve("?"); window._rpc[17] = undefined)"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(betik(*d.b, d.mesaj), d.beklenen) << d.mesaj;
}

TEST(Kopru, BilinmeyenAdNullIleCozulur) {
  kopru::rpcMessage m;
  ASSERT_FALSE(kopru::mesajiCoz(R"({"id":3,"method":"yok","params":[1]})", m));
  // A null binding stands for a name that was not found. The call resolves with null and does not
  // reject, so the page's promise is still settled.
  EXPECT_EQ(kopru::sonucBetigi(m.ID, kopru::callbinding(nullptr, m)),
            "window._rpc[3].resolve(null); window._rpc[3] = undefined");
}

TEST(Kopru, UTF8OlmayanBaytlarDegistirilir) {
  auto bozuk = kopru::baglantiYap([] {
    return std::string(
        "a\xfe"
        "b");
  });
  // The invalid byte 0xFE comes back as the three bytes of U+FFFD, and the letters around it
  // survive.
  EXPECT_EQ(betik(bozuk, R"({"id":1,"method":"f","params":[]})"),
            "window._rpc[1].resolve(\"a\xef\xbf\xbd"
            "b\"); window._rpc[1] = undefined");
}

TEST(Kopru, BozukMesajlar) {
  // A returned text means the message was refused. An id must be a whole number that fits in 64
  // signed bits: 9223372036854775808 is one above the largest, and 1.5 and "1" are refused too.
  for (const char* m :
       {"", "{", "[]", "1", R"({"id":"1","method":"f"})", R"({"id":1.5,"method":"f"})", R"({"id":1,"method":3})",
        R"({"id":1,"method":"f","params":{}})", R"({"id":9223372036854775808,"method":"f"})"}) {
    kopru::rpcMessage r;
    EXPECT_TRUE(kopru::mesajiCoz(m, r).has_value()) << m;
  }
  kopru::rpcMessage r;
  // Negative ids and unknown fields are accepted.
  EXPECT_FALSE(kopru::mesajiCoz(R"({"id":-4,"method":"f","fazla":1})", r));
  EXPECT_EQ(r.ID, -4);
}

// A text nesting n arrays around the value, and a value built the same way.
std::string icIceMetin(size_t n, const std::string& ic = "1") { return std::string(n, '[') + ic + std::string(n, ']'); }
// Builds the nesting with a loop and a pointer to the innermost array, so making the value needs
// no recursion. The outermost array already counts as one, so the loop starts at 1: n = 3 gives
// [[[]]].
json icIceDeger(size_t n) {
  json j = json::array();
  json* p = &j;
  for (size_t i = 1; i < n; ++i) p = &p->emplace_back(json::array());
  return j;
}

// Nothing a page posts may cost more than linear time or a bounded stack: deep
// nesting anywhere in a call gets a short answer, whether it is logged (the id or
// the method) or settles the promise (the params, a result).
TEST(Kopru, DerinIcIcelik) {
  // The echo accepts JSON of any type, so only the depth check can refuse its argument. The text
  // function beside it shows that depth is reported before a wrong type is.
  auto yanki = kopru::baglantiYap([](json v) { return v; });
  auto uzunluk = kopru::baglantiYap([](std::string s) { return s.size(); });
  for (size_t n : {size_t{100000}, size_t{1000000}}) {
    SCOPED_TRACE(n);
    kopru::rpcMessage m;
    EXPECT_EQ(kopru::mesajiCoz(R"({"id":)" + icIceMetin(n) + R"(,"method":"f"})", m),
              "id: cannot decode array into a signed 64-bit integer");
    EXPECT_EQ(kopru::mesajiCoz(R"({"id":1,"method":)" + icIceMetin(n, R"("f")") + "}", m),
              "method: cannot decode array into a text");
    // The params array is left open here, so parsing fails after a very long text. The error
    // quotes the input but has to stay within 130 bytes whatever its length.
    auto bozuk = kopru::mesajiCoz(R"({"id":1,"method":"f","params":[)" + icIceMetin(n, "") + "}", m);
    ASSERT_TRUE(bozuk);
    EXPECT_LE(bozuk->size(), 130u) << "the echo is bounded";
    EXPECT_EQ(betik(yanki, R"({"id":2,"method":"f","params":[)" + icIceMetin(n) + "]}"),
              R"(window._rpc[2].reject("function argument nested too deeply"); window._rpc[2] = undefined)");
    EXPECT_EQ(betik(uzunluk, R"({"id":3,"method":"f","params":[)" + icIceMetin(n) + "]}"),
              R"(window._rpc[3].reject("function argument nested too deeply"); window._rpc[3] = undefined)");
    // A result is measured as well as an argument, with its own message. The lambda takes n by
    // copy and builds the value only when called.
    auto derinSonuc = kopru::baglantiYap([n] { return icIceDeger(n); });
    EXPECT_EQ(betik(derinSonuc, R"({"id":4,"method":"f"})"),
              R"(window._rpc[4].reject("value nested too deeply"); window._rpc[4] = undefined)");
  }
  // Up to the limit a value goes and comes back whole.
  EXPECT_EQ(betik(yanki, R"({"id":5,"method":"f","params":[)" + icIceMetin(kopru::icIceSiniri) + "]}"),
            "window._rpc[5].resolve(" + icIceMetin(kopru::icIceSiniri) + "); window._rpc[5] = undefined");
  // The deepest branch counts: outer array 1, object 2, the array under "a" 3, the empty array
  // inside it 4. The sibling [2] reaches only 2, and a plain number has depth 0.
  EXPECT_EQ(kopru::icIceDerinlik(json::parse(R"([1,{"a":[[]]},[2]])")), 4u);
  EXPECT_EQ(kopru::icIceDerinlik(json(3)), 0u);
}

// JSON.stringify writes a text cut inside an emoji with a lone surrogate escape;
// it decodes as U+FFFD and the call goes on.
TEST(Kopru, YalnizVekiller) {
  auto yanki = kopru::baglantiYap([](std::string s) { return s; });
  struct D {
    std::string parametre, beklenen;
  };
  // Parameters are raw literals, so the escapes arrive as the characters a page would post and are
  // decoded by the bridge, not by the compiler. Each lone half becomes one U+FFFD, so a reversed
  // pair gives two.
  const std::vector<D> durumlar = {
      {R"("a\ud83d")", "a\uFFFD"},                          // high half alone, at the end
      {R"("\ude00b")", "\uFFFDb"},                          // low half alone
      {R"("\ude00\ud83d")", "\uFFFD\uFFFD"},                // a reversed pair
      {R"("\ud83d\ud83d\ude00")", "\uFFFD\U0001F600"},      // a lone high, then a whole pair
      {R"("\ud83d\ude00")", "\U0001F600"},                  // a whole pair stays
      {R"("\uD83D\uDE00x\\ud83d")", "\U0001F600x\\ud83d"},  // capitals; an escaped backslash is no escape
      {R"("\u00e7\ud83d\n")", "ç\uFFFD\n"},
  };
  // The expected text is quoted by the JSON library, so that line breaks and backslashes are
  // escaped in the same form as in the script.
  for (const auto& d : durumlar)
    EXPECT_EQ(betik(yanki, R"({"id":1,"method":"f","params":[)" + d.parametre + "]}"),
              "window._rpc[1].resolve(" + json(d.beklenen).dump() + "); window._rpc[1] = undefined")
        << d.parametre;
  // Method names too.
  kopru::rpcMessage m;
  ASSERT_FALSE(kopru::mesajiCoz(R"({"id":1,"method":"zn\udc00","params":[]})", m));
  EXPECT_EQ(m.Method, "zn\uFFFD");
}

TEST(Kopru, BaglanamayanlarVeYapistirma) {
  std::function<void()> bos;
  // A function that cannot be bound is reported through baglamaHatasi and not by an exception, so
  // whoever binds it has to look at that field. An empty std::function counts as no function, and
  // three return values are too many.
  EXPECT_EQ(kopru::baglantiYap(bos).baglamaHatasi, "only functions can be bound");
  EXPECT_EQ(kopru::baglantiYap([] { return std::tuple<int, int, int>{}; }).baglamaHatasi,
            "function may only return a value or a value+error");
  // A search limited to position 0 tests the start of the script only. The quote in the name must
  // be escaped, or it would end the script's string early.
  EXPECT_EQ(kopru::yapistirmaBetigi("zn\"X").rfind("(function(){var name=\"zn\\\"X\";", 0), 0u);
}

}  // namespace

namespace govde {

// The base ends with a slash after the key segment, so a route name can be appended directly.
const std::string TABAN = "https://yerel.zenira.test/zn/anahtar/";

bool izinli(const std::string& a) { return a.starts_with("https://yerel.zenira.test"); }

struct Sonuc {
  platform::GovdeYaniti yanit;
  std::optional<kopru::GovdeCagrisi> cagri;  // what the route got, when it was reached
};

// Sends one request through the checks with "veri" as the only known route. The handler writes
// into s and the lookup returns a pointer to yol; both are locals, which works because the request
// is finished before this function returns.
Sonuc iste(platform::GovdeIstegi i) {
  Sonuc s;
  kopru::GovdeIsleyici yol = [&s](kopru::GovdeCagrisi& c) {
    s.cagri = c;
    return kopru::govdeMetni(200, "tamam");
  };
  s.yanit = kopru::govdeIstegi(i, TABAN, izinli, [&](const std::string& ad) { return ad == "veri" ? &yol : nullptr; });
  return s;
}

// A missing header gives "-", which keeps it apart from a header that is present but empty. Names
// are compared exactly and the first match is returned.
std::string baslik(const platform::GovdeYaniti& y, const std::string& ad) {
  for (const auto& [a, d] : y.basliklar)
    if (a == ad) return d;
  return "-";
}

}  // namespace govde

// Only the window's own documents, with the window's key, reach a route; a body past
// the limit, an unknown route and a broken query get their own answers, never the route.
TEST(Kopru, GovdeIstekleriDenetlenir) {
  using govde::TABAN;
  struct D {
    const char* ad;
    platform::GovdeIstegi istek;
    int durum;
  };
  // The last field marks a body that went past the limit. The body text stays empty, so the flag
  // alone has to lead to 413.
  platform::GovdeIstegi fazla{"POST", TABAN + "veri?ad=urunler", "", "", "", true};
  const std::vector<D> durumlar = {
      {"own document", {"GET", TABAN + "veri?ad=urunler", "", "https://yerel.zenira.test/", ""}, 200},
      {"own origin, page text without an address", {"POST", TABAN + "veri?ad=urunler", "null", "", "[]"}, 200},
      {"without the key", {"GET", "https://yerel.zenira.test/zn/veri?ad=urunler", "", "", ""}, 403},
      {"another key", {"GET", "https://yerel.zenira.test/zn/baska/veri?ad=urunler", "", "", ""}, 403},
      {"a foreign frame with the key", {"GET", TABAN + "veri?ad=urunler", "", "https://yabanci.test/", ""}, 403},
      {"a foreign origin with the key", {"POST", TABAN + "veri?ad=urunler", "https://yabanci.test", "", "[]"}, 403},
      {"a body past the limit", fazla, 413},
      {"an unknown route", {"GET", TABAN + "yok?ad=urunler", "", "", ""}, 404},
      {"a broken escape", {"GET", TABAN + "veri?ad=ur%zzunler", "", "", ""}, 400},
      {"an escape cut short", {"GET", TABAN + "veri?ad=urunler%4", "", "", ""}, 400},
      {"a name given twice", {"GET", TABAN + "veri?ad=a&ad=b", "", "", ""}, 400},
  };
  for (const auto& d : durumlar) {
    auto s = govde::iste(d.istek);
    EXPECT_EQ(s.yanit.durum, d.durum) << d.ad;
    // The route must have run exactly when the status is 200, so a refused request leaves cagri
    // empty. Refusals carry the no-store header too.
    EXPECT_EQ(s.cagri.has_value(), d.durum == 200) << d.ad;
    EXPECT_EQ(govde::baslik(s.yanit, "Cache-Control"), "no-store") << d.ad;
  }

  // The route gets the method, the decoded query and the body; a page of another origin
  // is not told it may read the answer, page text's own origin is.
  auto s = govde::iste({"POST", TABAN + "veri?ad=%C3%BCr%C3%BCn+1&taban=3-ab#x", "null", "", "[\"ş\"]"});
  ASSERT_TRUE(s.cagri);
  EXPECT_EQ(s.cagri->yontem, "POST");
  EXPECT_EQ(s.cagri->parametreler, (std::map<std::string, std::string>{{"ad", "ürün 1"}, {"taban", "3-ab"}}));
  EXPECT_EQ(s.cagri->govde, "[\"ş\"]");
  EXPECT_EQ(govde::baslik(s.yanit, "Access-Control-Allow-Origin"), "null");
  // The "-" means that the header is absent, not that it names another origin.
  EXPECT_EQ(govde::baslik(govde::iste({"GET", TABAN + "veri?ad=a", "https://yabanci.test", "", ""}).yanit,
                          "Access-Control-Allow-Origin"),
            "-");
  // A window whose backend takes no bodies answers none.
  platform::GovdeIstegi i{"GET", "veri?ad=a", "", "", ""};
  // The lookup function is null here, so the refusal has to come before a route is looked up.
  EXPECT_EQ(kopru::govdeIstegi(i, "", govde::izinli, nullptr).durum, 403);
  EXPECT_EQ(kopru::govdeAnahtari().size(), 32u);
  // A key is made anew on each call, so whoever opens a window has to keep the key it was given
  // and not ask for it again.
  EXPECT_NE(kopru::govdeAnahtari(), kopru::govdeAnahtari());
}
