// The script bridge: host functions bound by name and called from page script
// through JSON call messages; results go back as scripts that settle promises.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace kopru {

using json = nlohmann::json;

// The error result of a host function; unset means no error.
class hata {
 public:
  hata() = default;
  hata(std::string metin) : var_(true), metin_(std::move(metin)) {}
  hata(const char* metin) : hata(std::string(metin)) {}
  explicit operator bool() const { return var_; }
  const std::string& metin() const { return metin_; }

 private:
  bool var_ = false;
  std::string metin_;
};

// A value and an error, as a two-result host function answers.
template <typename T>
using sonuc = std::pair<T, hata>;

// A last parameter that takes any number of arguments.
template <typename T>
struct kalan {
  std::vector<T> degerler;
};

// What a call gives back: a value (none encodes as null) or an error.
struct CagriSonucu {
  std::optional<json> deger;
  std::optional<std::string> hata;
};

// The last parameter of a host function that answers later (a write waiting for another
// program's lock): the page's promise settles when it is called, once, on the UI thread.
class Cevap {
 public:
  Cevap() = default;
  explicit Cevap(std::function<void(CagriSonucu)> f) : f_(std::move(f)) {}
  void operator()(json deger) const {
    if (f_) f_({std::move(deger), std::nullopt});
  }
  void hata(std::string metin) const {
    if (f_) f_({std::nullopt, std::move(metin)});
  }

 private:
  std::function<void(CagriSonucu)> f_;
};

// A host function with its parameter types erased.
struct Baglanti {
  size_t parametreSayisi = 0;
  bool sonuDegisken = false;                             // the last parameter takes any number of arguments
  std::function<CagriSonucu(std::vector<json>&)> cagir;  // takes the arguments' values
  // Set instead of cagir for a function that answers later, through its Cevap.
  std::function<void(std::vector<json>&, std::function<void(CagriSonucu)>)> cagirSonra;
  std::string baglamaHatasi;  // set when the callable cannot be bound
};

namespace ic {

template <typename T>
struct kalanMi : std::false_type {};
template <typename T>
struct kalanMi<kalan<T>> : std::true_type {};

template <typename T>
struct fonksiyonNesnesiMi : std::false_type {};
template <typename T>
struct fonksiyonNesnesiMi<std::function<T>> : std::true_type {};

template <typename T>
struct ciftMi : std::false_type {};
template <typename A, typename B>
struct ciftMi<std::pair<A, B>> : std::true_type {};

template <typename Tup>
struct sonuCevapMi : std::false_type {};
template <typename... A>
requires(sizeof...(A) > 0) struct sonuCevapMi<std::tuple<A...>>
    : std::is_same<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>, Cevap> {
};

// The first N types of a tuple.
template <typename Tup, typename Sira>
struct ilkleri;
template <typename Tup, size_t... I>
struct ilkleri<Tup, std::index_sequence<I...>> {
  using tip = std::tuple<std::tuple_element_t<I, Tup>...>;
};

template <typename T>
struct cokluMu : std::false_type {};
template <typename... T>
struct cokluMu<std::tuple<T...>> : std::true_type {};

// JSON null decodes into the type's empty value, as pages pass undefined as null.
// Texts are moved out rather than copied: documents of many megabytes pass here;
// JSON values too, since copying one walks it recursively.
template <typename T>
T coz(json& j) {
  if constexpr (std::is_same_v<T, json>) {
    return std::move(j);
  } else {
    if (j.is_null()) return T{};
    if constexpr (std::is_same_v<T, std::string>) {
      if (j.is_string()) return std::move(j.get_ref<std::string&>());
    }
    return j.get<T>();
  }
}

template <typename T>
struct imza : imza<decltype(&T::operator())> {};
template <typename R, typename C, typename... A>
struct imza<R (C::*)(A...) const> {
  using donus = R;
  using parametreler = std::tuple<std::decay_t<A>...>;
};
template <typename R, typename C, typename... A>
struct imza<R (C::*)(A...)> : imza<R (C::*)(A...) const> {};
template <typename R, typename... A>
struct imza<R (*)(A...)> : imza<R (std::function<R(A...)>::*)(A...) const> {};
template <typename R, typename... A>
struct imza<R(A...)> : imza<R (*)(A...)> {};

template <typename Tup, size_t... I>
Tup argumanlariCoz(std::vector<json>& a, std::index_sequence<I...>) {
  constexpr size_t n = sizeof...(I);
  [[maybe_unused]] auto tek = [&](auto tip, size_t i) {
    using T = typename decltype(tip)::type;
    if constexpr (kalanMi<T>::value) {
      T k;
      for (size_t j = i; j < a.size(); ++j) k.degerler.push_back(coz<typename decltype(k.degerler)::value_type>(a[j]));
      return k;
    } else {
      return coz<T>(a[i]);
    }
  };
  (void)n;
  return Tup{tek(std::type_identity<std::tuple_element_t<I, Tup>>{}, I)...};
}

template <typename R>
CagriSonucu sonucuCevir(R&& r) {
  using T = std::decay_t<R>;
  if constexpr (std::is_same_v<T, hata>) {
    if (r) return {std::nullopt, r.metin()};
    return {};
  } else if constexpr (ciftMi<T>::value) {
    if constexpr (!std::is_same_v<typename T::second_type, hata>) {
      return {std::nullopt, std::string("second return value must be an error")};
    } else {
      if (r.second) return {std::nullopt, r.second.metin()};
      return {json(std::move(r.first)), std::nullopt};
    }
  } else {
    return {json(std::forward<R>(r)), std::nullopt};
  }
}

}  // namespace ic

// Turns any callable into a host function.
template <typename F>
Baglanti baglantiYap(F f) {
  Baglanti b;
  if constexpr (ic::fonksiyonNesnesiMi<std::decay_t<F>>::value || std::is_pointer_v<std::decay_t<F>>) {
    if (!static_cast<bool>(f)) {
      b.baglamaHatasi = "only functions can be bound";
      return b;
    }
  }
  using Imza = ic::imza<std::remove_pointer_t<std::decay_t<F>>>;
  using Par = typename Imza::parametreler;
  using R = typename Imza::donus;
  if constexpr (ic::cokluMu<R>::value) {
    b.baglamaHatasi = "function may only return a value or a value+error";
    return b;
  } else if constexpr (ic::sonuCevapMi<Par>::value) {
    constexpr size_t n = std::tuple_size_v<Par> - 1;
    using Ilk = typename ic::ilkleri<Par, std::make_index_sequence<n>>::tip;
    b.parametreSayisi = n;
    b.cagirSonra = [f = std::move(f)](std::vector<json>& a, std::function<void(CagriSonucu)> bitir) mutable {
      Ilk p = ic::argumanlariCoz<Ilk>(a, std::make_index_sequence<n>{});
      std::apply([&](auto&&... x) { f(std::move(x)..., Cevap(std::move(bitir))); }, std::move(p));
    };
    return b;
  } else {
    b.parametreSayisi = std::tuple_size_v<Par>;
    if constexpr (std::tuple_size_v < Par >> 0)
      b.sonuDegisken = ic::kalanMi<std::tuple_element_t<std::tuple_size_v<Par> - 1, Par>>::value;
    b.cagir = [f = std::move(f)](std::vector<json>& a) mutable -> CagriSonucu {
      Par p = ic::argumanlariCoz<Par>(a, std::make_index_sequence<std::tuple_size_v<Par>>{});
      if constexpr (std::is_void_v<R>) {
        std::apply(f, std::move(p));
        return {};
      } else {
        return ic::sonucuCevir(std::apply(f, std::move(p)));
      }
    };
    return b;
  }
}

// How deep a value from a page may nest before it is refused. The JSON library's
// copies and its writer walk values recursively; below this they stay within a
// small, fixed part of the stack. The system's own values nest a few levels.
inline constexpr size_t icIceSiniri = 256;

// The nesting depth of a value (a scalar is 0), found without recursion.
size_t icIceDerinlik(const json& j);

// The document-creation script that puts window[name] in place.
std::string yapistirmaBetigi(const std::string& ad);

// The call message of the page.
struct rpcMessage {
  int64_t ID = 0;
  std::string Method;
  std::vector<json> Params;
};

// Decodes a call message; the error text on failure.
std::optional<std::string> mesajiCoz(const std::string& metin, rpcMessage& m);

// Checks the count, decodes and calls; the arguments are used up. `bitir` gets the result,
// at once or, for a function that answers later, when it answers.
void callbinding(const Baglanti* b, rpcMessage& m, std::function<void(CagriSonucu)> bitir);
// The same for a caller that needs the result at once: a function that answers later and
// has not answered yet gives no value and no error.
CagriSonucu callbinding(const Baglanti* b, rpcMessage& m);

// The settling script for a call's result.
std::string sonucBetigi(int64_t id, const CagriSonucu& s);

// ---- Bodies ----
// Large texts (documents) travel between page and host as the bodies of requests to
// the window's body address, never as script text. The address holds a key made for
// the window, which only the window's own documents get (through a host function);
// every request is checked again on its way in, before anything of its body is read.

using GovdeYanitla = std::function<void(platform::GovdeYaniti)>;

// A body request that passed the checks, as its route gets it. The route reads the
// body (govdeyiOku) only once it has checked what it needs of the rest.
struct GovdeCagrisi {
  std::string yontem;
  std::map<std::string, std::string> parametreler;             // from the address's query
  std::optional<uint64_t> govdeBoyu;                           // where the engine told it
  std::function<platform::GovdeOkuma(std::string&)> govdeOku;  // null: no body
};
// A route answers through `yanitla`, once, on the UI thread, at once or later.
using GovdeIsleyici = std::function<void(GovdeCagrisi&, GovdeYanitla yanitla)>;

// A key no page can guess: 128 random bits as hexadecimal digits.
std::string govdeAnahtari();

// The query of an address (after "?") as names and values, percent-decoded; nullopt
// for a broken escape or a name given twice.
std::optional<std::map<std::string, std::string>> sorguCoz(std::string_view sorgu);

// Whose a request is, by what the engine tells: nullopt when it is the window's own top
// document's (or a document of the window's own origin: the page's own frames, which
// have all of the page's power anyway), else why it is refused. An Origin of the
// window's is enough; a missing or opaque ("null") one only where the engine tells that
// the top document asked and names it as the window's own. A foreign Origin or a
// foreign asking document is always refused.
std::optional<std::string> govdeSahibiReddi(const platform::GovdeIstegi& istek,
                                            const std::function<bool(const std::string&)>& izinli);

// Answers a page's request for a body. `taban`: the window's body address with its
// key, ending in "/" (empty: the window has no body road); `izinli`: the window's own
// origins; `yol`: the route of a name, or null. A request outside the address or not
// the window's own (govdeSahibiReddi) is refused (403), an unknown route is 404 and a
// broken query 400; none of them has its body read. The route answers the rest.
void govdeIstegi(platform::GovdeIstegi& istek, std::string_view taban,
                 const std::function<bool(const std::string&)>& izinli,
                 const std::function<const GovdeIsleyici*(const std::string&)>& yol, GovdeYanitla yanitla);

// Reads a request's body whole into `govde`; the refusal to give instead when it cannot
// be had (past the limit: 413; cut short: 400; not to be read: 403). No body reads as empty.
std::optional<platform::GovdeYaniti> govdeyiOku(GovdeCagrisi& c, std::string& govde);

// A short plain-text answer.
platform::GovdeYaniti govdeMetni(int durum, std::string metin);

}  // namespace kopru
