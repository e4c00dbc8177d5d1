#include "local/yerel.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>

#include "app/urun.h"
#include "host/pencere.h"
#include "host/webview.h"
#include "host/yerlesim.h"
#include "local/belge.h"
#include "local/disa_kayit.h"
#include "platform/platform.h"
#include "temel/gomulu.h"

namespace {

platform::Platform& P() { return platform::simdiki(); }

}  // namespace

namespace yerel {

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
  std::unique_ptr<BelgeYazici> yazici;
  std::function<void()> kapat;  // the window's own close, when the user closed it
  bool bosaltiliyor = false;    // a close is under way: the page is asked to write what it holds
  int kapanisNo = 0;            // which close the wait belongs to: a close called off ends its wait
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

// UI thread. The window goes: the user's close when there was one, else the loop ends;
// but never while a write of the page's waits for a lock: then once it is done.
void bitir(Oturum& o) {
  if (o.bitti || !o.bosaltiliyor) return;
  // Through the queue, so that the write's answer reaches the page before the window goes.
  if (o.yazici->bekleyenVar())
    return o.yazici->bosalinca([&o, no = o.kapanisNo] {
      o.gonder([&o, no] {
        if (o.kapanisNo == no) bitir(o);
      });
    });
  o.bitti = true;
  o.kapiKapat();
  if (o.kapat)
    o.kapat();
  else
    o.ui->Terminate();
}

// UI thread. The window leaves the screen at once and asks the page to write what it
// still holds; it goes when the page says so or when the wait runs out, whichever is first.
void bosalt(Oturum& o) {
  if (o.bosaltiliyor || o.bitti) return;
  o.bosaltiliyor = true;
  const int no = ++o.kapanisNo;
  P().ShowWindow(o.ui->Window(), platform::SW_HIDE);
  o.ui->Eval(bosaltmaBetigi());
  o.gorev([&o, no](std::stop_token dur) {
    if (P().bekle(dur, std::chrono::milliseconds(kapanisBeklemeMs)))
      o.gonder([&o, no] {
        if (o.kapanisNo == no) bitir(o);
      });
  });
}

// UI thread. The page holds a change it could not store yet: the window stays and comes
// back on the screen, so the user sees why; a later close asks the page again.
void vazgec(Oturum& o) {
  if (!o.bosaltiliyor || o.bitti) return;
  o.bosaltiliyor = false;
  ++o.kapanisNo;
  P().ShowWindow(o.ui->Window(), platform::SW_SHOW);
}

}  // namespace

std::string bosaltmaBetigi() {
  return "(function(){var t=function(){try{window.znKapanabilir()}catch(e){}};"
         "try{var z=window.ZN;if(z&&typeof z.kapanis==='function'){z.kapanis();return}"
         "if(z&&typeof z.bekleyenleriYaz==='function'){"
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
             o.yazici = std::make_unique<BelgeYazici>(
                 BelgeYazici::Pencere{[&o](std::function<void()> is) { o.gonder(std::move(is)); },
                                      [&w](std::function<void()> is) { w.Bitince(std::move(is)); }});
             BelgeYazici& yazici = *o.yazici;
             w.Bind("znVeri", [](std::string ad) { return veriOku(ad); });
             w.Bind("znVeriYaz", [&yazici](std::string ad, std::string metin, kopru::Cevap cevap) {
               yazici.yaz(ad, std::move(metin), std::nullopt,
                          [cevap](KosulluYazim k) { cevap(k.durum == YazimDurumu::yazildi); });
             });
             w.Bind("znDisaKaydet", [](std::string ad, std::string icerik) { return disaKaydet(ad, icerik); });
             w.Bind("znSurum", [] { return std::string(urun::surum); });
             w.Bind("znKapat", [&o] { bosalt(o); });
             // The page's answer to the flush script; before a close was asked for it means nothing.
             w.Bind("znKapanabilir", [&o] {
               if (o.bosaltiliyor && !o.bitti) o.gonder([&o] { bitir(o); });
             });
             // The page's other answer: a change it holds is not stored yet; the window stays.
             w.Bind("znKapanmasin", [&o] { vazgec(o); });
             w.Bind("znVeriSurumlu", [](std::string ad) {
               auto b = veriOkuSurumlu(ad);
               return nlohmann::json{{"metin", std::move(b.metin)}, {"surum", std::move(b.surum)}};
             });
             w.Bind("znVeriYazSurumlu", [&yazici](std::string ad, std::string metin, std::string taban,
                                                  kopru::Cevap cevap) {
               yazici.yaz(ad, std::move(metin), std::move(taban), [cevap](KosulluYazim k) { cevap(yazimCevabi(k)); });
             });
             w.BindGovde("veri", belgeYolu(yazici));
             // What each page reads at its start, given ahead where the backend can: the
             // label program's first screen from the head of the list (the page asks for
             // exactly these addresses), the whole documents as the page text goes.
             if (kiosk)
               w.GovdeOnceden({"veri?ad=fiyat-ayar"}, {"veri?ad=urunler", "veri?ad=fiyat-istatistik"});
             else
               w.GovdeOnceden({urunBasiYolu, "veri?ad=etiket-ayar"}, {"veri?ad=urunler"});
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
