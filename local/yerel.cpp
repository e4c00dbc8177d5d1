#include "local/yerel.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <stop_token>
#include <thread>
#include <vector>

#include "app/klasor.h"
#include "app/urun.h"
#include "host/pencere.h"
#include "host/webview.h"
#include "host/yerlesim.h"
#include "local/ozet.h"
#include "platform/platform.h"
#include "temel/gomulu.h"
#include "temel/metin.h"
#include "temel/yol.h"

namespace {

platform::Platform& P() { return platform::simdiki(); }


// The last path element of an export name, without a leading drive letter.
std::string disaKayitAdi(std::string_view ad) {
  std::string_view s = metin::kirp(ad);
  if (s.size() >= 2 && s[1] == ':' && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z')))
    s.remove_prefix(2);
  if (auto i = s.find_last_of("/\\"); i != std::string_view::npos) s.remove_prefix(i + 1);
  return std::string(s);
}

// Windows opens a device instead of a file for these names, whatever the extension
// (and whatever spaces end the part before it); the superscript digits count as well.
bool aygitAdi(std::string_view ad) {
  std::string_view govde = ad.substr(0, ad.find('.'));
  while (!govde.empty() && govde.back() == ' ') govde.remove_suffix(1);
  std::string g = metin::kucukHarf(govde);
  if (g == "con" || g == "prn" || g == "aux" || g == "nul") return true;
  if (!g.starts_with("com") && !g.starts_with("lpt")) return false;
  std::string_view rakam = std::string_view(g).substr(3);
  return (rakam.size() == 1 && rakam[0] >= '0' && rakam[0] <= '9') || rakam == "\xC2\xB9" || rakam == "\xC2\xB2" ||
         rakam == "\xC2\xB3";
}

// A name that is written as a plain file and shown as it is: no device name, no end
// that Windows would drop (a dot or a space), no control character (C0, DEL, C1, NUL
// included, which would cut the name short) and no bidirectional embedding, override
// or isolate, with which "fatura\u202Etxt.bat" reads as a text file in Explorer.
bool disaKayitAdiUygun(std::string_view ad) {
  if (ad.empty() || ad == "." || ad == ".." || ad.find_first_of("\\/:*?\"<>|") != std::string_view::npos) return false;
  if (ad.back() == '.' || ad.back() == ' ' || aygitAdi(ad)) return false;
  for (size_t i = 0; i < ad.size(); ++i) {
    auto b = static_cast<unsigned char>(ad[i]);
    auto sonraki = [&](size_t k) { return i + k < ad.size() ? static_cast<unsigned char>(ad[i + k]) : 0; };
    if (b < 0x20 || b == 0x7F) return false;
    if (b == 0xC2 && sonraki(1) >= 0x80 && sonraki(1) <= 0x9F) return false;                    // U+0080-U+009F
    if (b == 0xE2 && sonraki(1) == 0x80 && sonraki(2) >= 0xAA && sonraki(2) <= 0xAE) return false;  // U+202A-U+202E
    if (b == 0xE2 && sonraki(1) == 0x81 && sonraki(2) >= 0xA6 && sonraki(2) <= 0xA9) return false;  // U+2066-U+2069
  }
  return true;
}

// The document-name pattern ^[a-z0-9-]{1,40}$, checked by hand: a regular-expression
// engine would weigh more in the executable than everything else it would do here.
// The host keeps each window's placement beside the documents as pencere-<key>.json;
// no page may read or overwrite those. A device name (con, nul, com1, …) would reach
// a device on Windows instead of a file.
bool gecerliAd(const std::string& ad) {
  if (ad.empty() || ad.size() > 40 || ad.starts_with("pencere-") || aygitAdi(ad)) return false;
  for (char c : ad)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

bool csvMi(std::string_view ad) {
  if (ad.size() < 4) return false;
  std::string son = metin::kucukHarf(ad.substr(ad.size() - 4));
  return son == ".csv";
}

}  // namespace

// ---- The document store ----

std::pair<std::string, std::string> veriYolu(const std::string& ad) {
  if (!gecerliAd(ad)) return {"", "geçersiz ad"};
  return {yol::birlestir({klasor::veriKlasoru(), ad + ".json"}), ""};
}

namespace {

// The document's text as a reader gets it.
std::string belgeOku(const std::string& dosya) {
  if (auto t = P().dosyaOku(dosya)) return *t;
  // The document itself missing with its backup beside it: the replacement went
  // wrong half-way on a system that cannot swap the two at once. The backup is
  // the last text that was whole.
  if (P().dosyaTuru(dosya) == platform::DosyaTuru::yok) return P().dosyaOku(dosya + ".bak").value_or("");
  return "";
}

// The first write of each document in this process clears what killed writers left.
void ilkYazimdaTemizle(const std::string& ad, const std::string& dosya) {
  static std::mutex kilit;
  static std::set<std::string> temizlenen;
  {
    std::lock_guard<std::mutex> k(kilit);
    if (!temizlenen.insert(dosya).second) return;
  }
  yerel::artiklariTemizle(ad);
}

// Every write of a document: its text on disk under a name of its own first, then,
// under the document's lock, the comparison (for a conditional write) and the
// replacement. The document holds the old or the new text at every moment, even
// with another program writing it too; the old one becomes the backup.
KosulluYazim yerlestir(const std::string& ad, const std::string& dosya, const std::string& metin,
                       const std::string* taban) {
  P().klasorOlustur(klasor::veriKlasoru());  // a failure shows in the next step
  ilkYazimdaTemizle(ad, dosya);
  auto [gecici, hata] = P().geciciYaz(dosya, metin);
  if (!hata.empty()) return {};
  std::string kilitDosyasi = yerel::kilitYolu(ad);
  P().klasorOlustur(yol::klasor(kilitDosyasi));
  platform::DosyaKilidi kilit(P(), kilitDosyasi);
  // Without the lock a conditional write cannot decide; a plain one goes on, as it
  // always could: a conditional writer cannot get the lock either.
  if (!kilit.hata().empty() && taban) {
    P().dosyaSil(gecici);
    return {};
  }
  if (taban) {
    std::string simdiki = belgeSurumu(belgeOku(dosya));
    if (simdiki != *taban) {
      P().dosyaSil(gecici);
      return {YazimDurumu::cakisma, simdiki};
    }
  }
  if (!P().geciciYerlestir(dosya, gecici, dosya + ".bak").empty()) return {};
  return {YazimDurumu::yazildi, taban ? belgeSurumu(metin) : std::string()};
}

}  // namespace

std::string veriOku(const std::string& ad) {
  auto [dosya, hata] = veriYolu(ad);
  if (!hata.empty()) return "";
  return belgeOku(dosya);
}

bool veriYaz(const std::string& ad, const std::string& metin) {
  auto [dosya, hata] = veriYolu(ad);
  if (!hata.empty() || metin.size() > enBuyukBelge) return false;
  return yerlestir(ad, dosya, metin, nullptr).durum == YazimDurumu::yazildi;
}

std::string belgeSurumu(std::string_view metin) { return std::to_string(metin.size()) + "-" + ozet::sha256(metin); }

SurumluBelge veriOkuSurumlu(const std::string& ad) {
  auto [dosya, hata] = veriYolu(ad);
  if (!hata.empty()) return {};
  SurumluBelge b;
  b.metin = belgeOku(dosya);
  b.surum = belgeSurumu(b.metin);
  return b;
}

KosulluYazim veriYazKosullu(const std::string& ad, const std::string& metin, const std::string& taban) {
  auto [dosya, hata] = veriYolu(ad);
  if (!hata.empty() || metin.size() > enBuyukBelge) return {};
  return yerlestir(ad, dosya, metin, &taban);
}

std::string disaKayitKlasoru() { return yol::birlestir({klasor::ev(), "Documents", "ZENİRA"}); }

std::string disaKaydet(const std::string& ad, const std::string& icerik) {
  std::string dosyaAdi = disaKayitAdi(ad);
  if (!disaKayitAdiUygun(dosyaAdi)) return "";
  std::string klasor = disaKayitKlasoru();
  P().klasorOlustur(klasor);  // a failure shows in the write
  std::string hedef = yol::birlestir({klasor, dosyaAdi});
  std::string hata =
      csvMi(dosyaAdi) ? P().dosyaYaz(hedef, "\xEF\xBB\xBF" + icerik, false) : P().dosyaYaz(hedef, icerik, false);
  if (!hata.empty()) return "";
  platform::SurecIstegi explorer;
  explorer.program = "explorer";
  explorer.argumanlar = {"/select,", hedef};
  P().surecBaslat(explorer);  // not waited for; a failure leaves the file all the same
  return hedef;
}

// ---- The window ----

namespace yerel {

std::string kilitYolu(const std::string& ad) {
  return yol::birlestir({yol::klasor(klasor::veriKlasoru()), "Kilit", ad + ".kilit"});
}

int artiklariTemizle(const std::string& ad) {
  auto adlar = P().klasorListele(klasor::veriKlasoru());
  if (!adlar) return 0;
  const std::string bas = ad + ".json.";
  const uint32_t ben = P().surecNumarasi();
  int silinen = 0;
  for (const auto& n : *adlar) {
    if (!n.starts_with(bas)) continue;
    std::string_view k = std::string_view(n).substr(bas.size());
    // <pid>-<n>.tmp or <pid>-<n>.tmp.yedek, nothing else
    if (k.ends_with(".yedek")) k.remove_suffix(6);
    if (!k.ends_with(".tmp")) continue;
    k.remove_suffix(4);
    auto cizgi = k.find('-');
    if (cizgi == 0 || cizgi == std::string_view::npos || cizgi > 10 || cizgi + 1 == k.size()) continue;
    bool rakam = true;
    for (size_t i = 0; i < k.size(); ++i)
      if (i != cizgi && (k[i] < '0' || k[i] > '9')) rakam = false;
    if (!rakam) continue;
    uint64_t pid = std::stoull(std::string(k.substr(0, cizgi)));
    if (pid > 0xFFFFFFFFu || pid == ben || P().surecYasiyor(static_cast<uint32_t>(pid))) continue;
    if (P().dosyaSil(yol::birlestir({klasor::veriKlasoru(), n})).empty()) ++silinen;
  }
  return silinen;
}

platform::GovdeYaniti belgeIstegi(kopru::GovdeCagrisi& c) {
  auto ad = c.parametreler.find("ad");
  if (ad == c.parametreler.end()) return kopru::govdeMetni(400, "bad request: no document name (ad)");
  if (c.yontem == "GET") {
    auto b = veriOkuSurumlu(ad->second);
    platform::GovdeYaniti y;
    y.durum = 200;
    y.govde = std::move(b.metin);
    y.basliklar.emplace_back("Zn-Surum", std::move(b.surum));
    return y;
  }
  if (c.yontem != "POST") return kopru::govdeMetni(405, "method not allowed: GET reads, POST writes");
  KosulluYazim k;
  if (auto taban = c.parametreler.find("taban"); taban != c.parametreler.end())
    k = veriYazKosullu(ad->second, c.govde, taban->second);
  else
    k.durum = veriYaz(ad->second, c.govde) ? YazimDurumu::yazildi : YazimDurumu::hata;
  const char* durum = k.durum == YazimDurumu::yazildi   ? "yazildi"
                      : k.durum == YazimDurumu::cakisma ? "cakisma"
                                                        : "hata";
  platform::GovdeYaniti y;
  y.durum = 200;
  y.tur = "application/json";
  y.govde = nlohmann::json{{"durum", durum}, {"surum", std::move(k.surum)}}.dump();
  return y;
}

std::string ortakYerlestir(std::string_view sayfa, std::string_view ortak) {
  static constexpr std::string_view isaret = "<!--ORTAK-->";
  auto i = sayfa.find(isaret);
  if (i == std::string_view::npos) return std::string(sayfa);
  std::string o;
  o.reserve(sayfa.size() + ortak.size() + 17);
  o.append(sayfa.substr(0, i)).append("<script>").append(ortak).append("</script>");
  o.append(sayfa.substr(i + isaret.size()));
  return o;
}

namespace {

bool kioskMu(const uygulama& kayit) { return kayit.Anahtar == "zegor"; }

// What the local window keeps while it lives. Background tasks reach the window
// only through `gonder`, which stops passing work on once the window is going.
struct Oturum {
  std::mutex kilit;
  WebView* w = nullptr;  // under kilit; null once the window is going

  // UI thread only.
  WebView* ui = nullptr;
  std::function<void()> kapat;  // the window's own close, when the user closed it
  bool bosaltiliyor = false;
  bool bitti = false;

  void gonder(std::function<void()> is) {
    std::lock_guard<std::mutex> k(kilit);
    if (w) w->Dispatch(std::move(is));
  }
  void kapiKapat() {
    std::lock_guard<std::mutex> k(kilit);
    w = nullptr;
  }
  // Owned by the window, so they end before it does. UI thread.
  void gorev(std::function<void(std::stop_token)> is) { ui->Gorev(std::move(is)); }
};

// UI thread. The window goes: the user's close when there was one, else the loop ends.
void bitir(Oturum& o) {
  if (o.bitti) return;
  o.bitti = true;
  o.kapiKapat();
  if (o.kapat)
    o.kapat();
  else
    o.ui->Terminate();
}

// UI thread. Asks the page to write what it still holds; the window goes when the
// page says so or when the wait runs out, whichever is first.
void bosalt(Oturum& o) {
  if (o.bosaltiliyor) return;
  o.bosaltiliyor = true;
  o.ui->Eval(bosaltmaBetigi());
  o.gorev([&o](std::stop_token dur) {
    if (P().bekle(dur, std::chrono::milliseconds(kapanisBeklemeMs))) o.gonder([&o] { bitir(o); });
  });
}

}  // namespace

std::string bosaltmaBetigi() {
  return "(function(){var t=function(){try{window.znKapanabilir()}catch(e){}};"
         "try{var z=window.ZN;if(z&&typeof z.bekleyenleriYaz==='function'){"
         "Promise.resolve().then(function(){return z.bekleyenleriYaz()}).then(t,t);return}}catch(e){}"
         "t()})()";
}

namespace {
// Both pages are joined and embedded by the build, which fails without them.
std::string sablon(const uygulama& kayit) {
  return std::string(gomulu::dosya(kioskMu(kayit) ? "zegor.html" : "zeraf.html").value_or(""));
}
}  // namespace

std::string sayfa(const uygulama& kayit) {
  return ortakYerlestir(sablon(kayit), gomulu::dosya("ortak.js").value_or(""));
}

void pencereAc(const uygulama& kayit, const std::string& baslik, const std::string& sayfaMetni) {
  const bool kiosk = kioskMu(kayit);
  const std::string html = ortakYerlestir(sayfaMetni, gomulu::dosya("ortak.js").value_or(""));
  Oturum o;
  bool uyanikTutuluyor = false;
  pencere({.anahtar = std::string(kayit.Anahtar),
           .baslik = baslik,
           .genislik = 1366,
           .yukseklik = 860,
           .tamBoyutBasla = true,
           .kurulum = [&](WebView& w, HWND h) {
             if (kiosk) {
               // A price-check screen in a shop: neither the display nor the machine
               // may sleep while it runs (the window's own thread holds the state).
               P().SetThreadExecutionState(platform::ES_CONTINUOUS | platform::ES_SYSTEM_REQUIRED |
                                           platform::ES_DISPLAY_REQUIRED);
               uyanikTutuluyor = true;
             }
             {
               std::lock_guard<std::mutex> k(o.kilit);
               o.w = &w;
             }
             o.ui = &w;
             w.Bind("znVeri", [](std::string ad) { return veriOku(ad); });
             w.Bind("znVeriYaz", [](std::string ad, std::string metin) { return veriYaz(ad, metin); });
             w.Bind("znDisaKaydet", [](std::string ad, std::string icerik) { return disaKaydet(ad, icerik); });
             w.Bind("znSurum", [] { return std::string(urun::surum); });
             w.Bind("znKapat", [&o] { bosalt(o); });
             // The page's answer to the flush script; before a close was asked for it means nothing.
             w.Bind("znKapanabilir", [&o] {
               if (o.bosaltiliyor && !o.bitti) o.gonder([&o] { bitir(o); });
             });
             w.Bind("znVeriSurumlu", [](std::string ad) {
               auto b = veriOkuSurumlu(ad);
               return nlohmann::json{{"metin", std::move(b.metin)}, {"surum", std::move(b.surum)}};
             });
             w.Bind("znVeriYazSurumlu", [](std::string ad, std::string metin, std::string taban) {
               auto y = veriYazKosullu(ad, metin, taban);
               const char* durum = y.durum == YazimDurumu::yazildi   ? "yazildi"
                                   : y.durum == YazimDurumu::cakisma ? "cakisma"
                                                                     : "hata";
               return nlohmann::json{{"durum", durum}, {"surum", std::move(y.surum)}};
             });
             w.BindGovde("veri", belgeIstegi);
             w.SetCloseHandler([&o](std::function<void()> kapat) {
               o.kapat = std::move(kapat);
               bosalt(o);
             });
             w.SetHtml(html);
             if (kiosk)
               o.gorev([&o, h](std::stop_token dur) {
                 if (!P().bekle(dur, std::chrono::milliseconds(tamEkranBeklemeMs))) return;
                 o.gonder([h] {
                   if (!tamEkranda()) tamEkranDegistir(h);
                 });
               });
           }});
  // The window has closed: the system's own sleep settings hold again.
  if (uyanikTutuluyor) P().SetThreadExecutionState(platform::ES_CONTINUOUS);
  o.kapiKapat();
}

}  // namespace yerel

void yerelPencere(const uygulama& kayit, const std::string& baslik) {
  yerel::pencereAc(kayit, baslik, yerel::sablon(kayit));
}
