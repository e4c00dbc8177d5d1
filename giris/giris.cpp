/*
 * Picks the one thing a start of the program does and then does it. giris asks for the runtime's
 * version and passes the facts to baslangicKarari, which opens nothing and only returns a path
 * and, for the tekil and uygulama paths, a catalogue row. The switch in giris then carries out
 * that path. baslangicHazirla has to run earlier, as main does it, because it prepares the main
 * thread.
 */
#include "giris/giris.h"

#include <cstdio>

#include "app/masaustu.h"
#include "app/urun.h"
#include "ayarlar.h"
#include "host/calisma_zamani.h"
#include "host/pencere.h"
#include "install/kurulum.h"
#include "install/tekil.h"
#include "launcher/baslatici.h"
#include "platform/platform.h"
#include "temel/metin.h"

// The checks stand in order of precedence: a missing runtime beats everything, even --kaldir, and
// a bound key that is found beats the command line. A key found in neither catalogue list falls
// through to the tokens.
BaslangicKarari baslangicKarari(bool calismaZamaniVar, const std::vector<std::string>& tokenlar,
                                std::string_view tekilAnahtar) {
  if (!calismaZamaniVar) return {BaslangicYolu::calismaZamaniYok};
  if (!tekilAnahtar.empty()) {
    const uygulama* s = katalog::uygulamaBul(tekilAnahtar);
    if (!s) s = katalog::programBul(tekilAnahtar);
    if (s) return {BaslangicYolu::tekil, s};
  }
  // The first token that leads somewhere wins. With "--uygulama", "x", "--kaldir" and no
  // application x, the first two tokens match nothing and the third chooses kaldir.
  for (size_t i = 0; i < tokenlar.size(); ++i) {
    std::string t = metin::kucukHarf(tokenlar[i]);
    if (t == "--kaldir") return {BaslangicYolu::kaldir};
    if (t == "--uygulama" && i + 1 < tokenlar.size()) {
      if (const uygulama* s = katalog::uygulamaBul(metin::kucukHarf(tokenlar[i + 1])))
        return {BaslangicYolu::uygulama, s};
    }
    // An unmatched value after --uygulama is examined as a token of its own.
  }
  return {BaslangicYolu::baslatici};
}

std::string yukleyiciYokMetni(std::string_view hata) {
  return "Programın WebView2 yükleyicisi (WebView2Loader.dll) açılamadı:\n" + metin::kisalt(hata, 600) +
         "\n\nBu, Microsoft Edge WebView2 çalışma zamanının eksik olduğu anlamına gelmez. Programı yeniden indirip "
         "WebView2Loader.dll ile aynı klasöre koyun; programın bulunduğu klasör yazılabilir olmalıdır.";
}

namespace {
void uygulamaKimligi(const std::string& kimlik) {
  auto k = metin::u16(kimlik);
  platform::simdiki().uygulamaKimligiAyarla(metin::isaretci(k));  // result ignored
}
}  // namespace

void giris(const std::vector<std::string>& tokenlar) {
  auto s = calismaZamani::GetInstalledVersion();
  // A failed query and an empty version both count as no runtime here; s.yukleyiciYok tells the
  // two messages apart afterwards.
  auto karar = baslangicKarari(s.hata.empty() && !s.surum.empty(), tokenlar, ayar::tekilAnahtar);
  switch (karar.yol) {
    case BaslangicYolu::calismaZamaniYok:
      if (s.yukleyiciYok) {
        // Every Windows 10 and 11 has the runtime: sending the user to download it
        // would not help when it is our own loader that failed.
        mesaj(urun::baslik, yukleyiciYokMetni(s.hata));
        return;
      }
      mesaj(urun::baslik,
            std::string("Bu program Microsoft Edge WebView2 çalışma zamanını kullanır ve bilgisayarınızda "
                        "bulunamadı.\n\nWindows 10/11'de genellikle kuruludur. Kurmak için:\n") +
                ayar::indirmeAdresi);
      varsayilanlaAc(ayar::indirmeAdresi);
      return;
    case BaslangicYolu::tekil:
      tekilCalis(tokenlar);
      return;
    case BaslangicYolu::kaldir:
      kaldir();
      return;
    case BaslangicYolu::uygulama:
      // satir is not null on this path, since baslangicKarari returns it only with a row it found.
      // The identity is set before the window opens.
      uygulamaKimligi("ZENIRA.Dirazidu." + std::string(karar.satir->Anahtar));
      pencere({.anahtar = std::string(karar.satir->Anahtar),
               .adres = std::string(karar.satir->Adres),
               .baslik = std::string(karar.satir->Ad),
               .genislik = 1440,
               .yukseklik = 900,
               .tamBoyutBasla = true});
      return;
    case BaslangicYolu::baslatici:
      uygulamaKimligi("ZENIRA.Dirazidu");
      baslatici();
      return;
  }
}

void baslangicHazirla() {
  uint32_t kod = platform::simdiki().anaIplikHazirla();
  // Failure codes have the top bit set, so they are negative as signed numbers: 0x80010106 is
  // logged, while 0 and 1 pass. A failure does not stop the start.
  if (static_cast<int32_t>(kod) < 0) {
    char satir[64];
    std::snprintf(satir, sizeof satir, "Warning: CoInitializeEx call failed: E=%08x", kod);
    metin::gunluk(satir);
  }
}
