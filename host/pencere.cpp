#include "host/pencere.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/masaustu.h"
#include "app/klasor.h"
#include "app/urun.h"
#include "ayarlar.h"
#include "host/adres.h"
#include "host/webview.h"
#include "host/yerlesim.h"
#include "temel/gomulu.h"
#include "temel/metin.h"
#include "temel/yol.h"

namespace {
platform::Platform& P() { return platform::simdiki(); }
}  // namespace

std::string baslikKurali(const std::string& pencereBasligi, const std::string& sayfaBasligi) {
  // Cut first, so that the window's own title still follows a very long page title.
  std::string t = basligiSinirla(std::string(metin::kirp(sayfaBasligi)));
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r')) t.pop_back();
  if (t.empty()) return pencereBasligi;
  if (t.find(pencereBasligi) != std::string::npos) return t;
  return t + " — " + pencereBasligi;
}

namespace {
std::optional<std::string> disAcilacak(const std::string& metin) {
  auto a = adres::coz(metin);
  if (!a) return std::nullopt;
  if (a->sema != "https" && a->sema != "http" && a->sema != "mailto" && a->sema != "tel") return std::nullopt;
  return a->yaz();
}
}  // namespace

bool znDisAc(const std::string& metin) {
  auto a = disAcilacak(metin);
  if (!a) return false;
  varsayilanlaAc(*a);
  return true;
}

bool DisAcmaSiniri::izin(std::chrono::steady_clock::time_point simdi) {
  if (son_) {
    double gecen = std::chrono::duration<double>(simdi - *son_).count();
    if (gecen > 0) jeton_ = std::min(KAPASITE, jeton_ + gecen * SANIYEDE);
  }
  son_ = simdi;
  if (jeton_ < 1) return false;
  jeton_ -= 1;
  return true;
}

void znDisAc(const std::string& girdi, DisAcmaSiniri& sinir) {
  auto a = disAcilacak(girdi);
  if (!a) return;
  if (!sinir.izin(std::chrono::steady_clock::now())) {
    metin::gunluk("outside open refused, too many in a short time: " + metin::kisalt(*a));
    return;
  }
  varsayilanlaAc(*a);
}

YeniPencere yeniPencereKarari(const std::string& metin, const KaynakKurali& kendi) {
  auto a = adres::coz(metin);
  if (!a) return YeniPencere::hicbiri;
  // Only a web address can be a document of the window's: about:blank, the page text's
  // own address, must never replace the page.
  if (a->sema == "https" || a->sema == "http")
    return kendi && kendi(metin) ? YeniPencere::pencerede : YeniPencere::disarida;
  if (a->sema == "mailto" || a->sema == "tel") return YeniPencere::disarida;
  return YeniPencere::hicbiri;
}

std::string davranisBetigi() {
  std::string b(gomulu::dosya("davranis.js").value_or(""));
  const std::string yer = "{{ALANADI}}";
  if (auto i = b.find(yer); i != std::string::npos) b.replace(i, yer.size(), ayar::alanAdi);
  return b;
}

namespace {

void standartFonksiyonlar(WebView& w, HWND h, const std::string& baslik, const std::shared_ptr<DisAcmaSiniri>& sinir) {
  WebView* v = &w;
  w.Bind("znDisAc", [sinir](std::string adres) { znDisAc(adres, *sinir); });
  w.Bind("znBaslik", [v, baslik](std::string sayfa) {
    std::string yeni = baslikKurali(baslik, sayfa);
    v->Dispatch([v, yeni] { v->SetTitle(yeni); });
  });
  auto tamEkran = [h] { return tamEkranDegistir(h); };
  w.Bind("znTamEkran", tamEkran);
  w.Bind("zedefterTamEkran", tamEkran);
  w.Bind("zedefterTamEkranMi", [] { return tamEkranda(); });
  auto kucult = [v, h] { v->Dispatch([h] { P().ShowWindow(h, platform::SW_MINIMIZE); }); };
  w.Bind("znKucult", kucult);
  w.Bind("zedefterKucult", kucult);
  // The vendor's pages call it when their theme changes; the window's frame follows the system
  // instead, so the call is accepted and does nothing.
  w.Bind("zedefterTema", [](bool, std::string) {});
  w.Bind("zedefterSurum", [] { return std::string(urun::baslik) + " " + std::string(urun::surum); });
}

}  // namespace

KaynakKurali varsayilanKaynakKurali(const std::string& adres) {
  // Page text lives at an origin of the backend's own (zenira://yerel/ on WebKitGTK,
  // https://yerel.zenira.invalid/ on WebView2): that origin alone is the window's own.
  if (adres.empty())
    return [yerel = P().sayfaMetniAdresi()](const std::string& kaynak) {
      return kaynak == yerel || adres::ayniKoken(kaynak, yerel);
    };
  return [](const std::string& kaynak) { return adres::saticiKaynagi(kaynak, ayar::alanAdi); };
}

void pencere(const PencereSecenekleri& s) {
  const std::string& anahtar = s.anahtar;
  P().klasorOlustur(klasor::veriKlasoru());  // an error is ignored
  char renk[9];  // opaque, then red, green and blue
  std::snprintf(renk, sizeof renk, "FF%06X", static_cast<unsigned>(urun::markaRengi));
  P().ortamAyarla("WEBVIEW2_DEFAULT_BACKGROUND_COLOR", renk);
  P().ortamAyarla("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS",
                  "--disable-features=msSmartScreenProtection --autoplay-policy=no-user-gesture-required");
  WebViewOptions o;
  o.Debug = false;
  o.DefaultContextMenus = true;
  o.LockDown = true;
  o.DataPath = yol::birlestir({klasor::veriKlasoru(), "wv2"});
  o.AutoFocus = true;
  o.Title = s.baslik;
  o.Width = s.genislik;
  o.Height = s.yukseklik;
  o.IconId = 1;  // the brand icon group in the executable's resources
  o.Center = true;
  o.StartMaximized = s.tamBoyutBasla;
  o.BeforeShow = koyuBaslik;  // dark from the first paint: Windows 10 repaints the frame only on activation
  o.WindowPlacementHook = yerlesimYukle(anahtar);
  const KaynakKurali kendi = s.kaynakIzinli ? s.kaynakIzinli : varsayilanKaynakKurali(s.adres);
  o.KaynakIzinli = kendi;
  auto w = NewWithOptions(o);
  if (!w) {
    mesaj("ZENİRA", pencereAcilamadi());
    return;
  }
  HWND h = w->Window();
  w->SetSize(900, 600, HintMin);
  simgeAta(h, anahtar);
  // One limit for all the window opens outside: znDisAc and pages asking for new windows.
  auto sinir = std::make_shared<DisAcmaSiniri>();
  standartFonksiyonlar(*w, h, s.baslik, sinir);
  w->SetNewWindowHandler([v = w.get(), sinir, kendi](const std::string& adres) {
    switch (yeniPencereKarari(adres, kendi)) {
      case YeniPencere::pencerede:
        // Not inside the engine's own event.
        v->Dispatch([v, adres] { v->Navigate(adres); });
        break;
      case YeniPencere::disarida:
        znDisAc(adres, *sinir);
        break;
      case YeniPencere::hicbiri:
        metin::gunluk("new window not opened: " + metin::kisalt(adres));
        break;
    }
  });
  w->Init(davranisBetigi());
  if (s.kurulum) s.kurulum(*w, h);
  {
    std::jthread izleyici = P().gorevBaslat([anahtar, h](std::stop_token dur) { yerlesimIzle(anahtar, h, dur); });
    if (!s.adres.empty()) w->Navigate(s.adres);
    w->Run();
    izleyici.request_stop();
    w->GorevleriDurdur();
  }  // the watcher and the caller's tasks have ended (a write in progress is finished) before the window goes
  w->Destroy();
}
