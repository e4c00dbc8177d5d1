/*
 * Runs a program that is bound to one catalogue row: it removes itself, offers to install itself,
 * or opens the row's window. tekilCalis decides in that order, and a false result hands the start
 * back to the caller because no row matched. Installation puts the executable in place first, then
 * the icon, the shortcuts and the uninstall entry. That entry starts the copy with --kaldir, which
 * leads back through tekilCalis into tekilKaldir. Installation and removal build their paths with
 * the same helpers, so both name the same files.
 */
#include "install/tekil.h"

#include "app/klasor.h"
#include "app/masaustu.h"
#include "app/urun.h"
#include "ayarlar.h"
#include "host/pencere.h"
#include "install/freedesktop.h"
#include "local/yerel.h"
#include "platform/platform.h"
#include "temel/gomulu.h"
#include "temel/metin.h"
#include "temel/yol.h"

namespace {

constexpr std::string_view KALDIRMA_ANAHTARI =
    "HKCU:\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZENIRA-";

std::string exeYolu(const uygulama& satir) {
  return yol::birlestir({klasor::tekilKlasor(satir), klasor::tekilDosya(satir)});
}

std::string simgeYolu(const uygulama& satir) {
  return yol::birlestir({klasor::tekilKlasor(satir), std::string(satir.Anahtar) + ".ico"});
}

// The shortcut is found again by its name alone: after a change of the row's display name, removal
// would look for the new name and leave the old shortcut behind.
std::string lnk(const std::string& klasorYolu, const uygulama& satir) {
  return yol::birlestir({klasorYolu, std::string(katalog::gorunenAd(satir)) + ".lnk"});
}

// Asks only when the program runs from outside its installation folder and no executable is
// installed there. A second copy started elsewhere therefore opens its window without a question.
bool kurulumSorulsunMu(const uygulama& satir) {
  std::string exe = platform::simdiki().calisanDosya();
  if (metin::harfDuyarsizEsit(yol::klasor(exe), klasor::tekilKlasor(satir))) return false;
  return !klasor::fileVar(exeYolu(satir));
}

void kurulduysaAc(const uygulama& satir) {
  platform::SurecIstegi istek;
  istek.program = exeYolu(satir);
  platform::simdiki().surecBaslat(istek);  // a failure to start is ignored
}

}  // namespace

const uygulama* tekilSatir(std::string_view tekilAnahtar) {
  if (tekilAnahtar.empty()) return nullptr;
  if (const uygulama* s = katalog::uygulamaBul(tekilAnahtar)) return s;
  return katalog::programBul(tekilAnahtar);
}

bool tekilCalis(const std::vector<std::string>& tokenlar) { return tekilCalis(tokenlar, ayar::tekilAnahtar); }

bool tekilCalis(const std::vector<std::string>& tokenlar, std::string_view tekilAnahtar) {
  const uygulama* satir = tekilSatir(tekilAnahtar);
  if (!satir) return false;
  // Looked for before the installation question, so a removal never begins by offering to install.
  // The token counts at any position and in any case: --KALDIR works too.
  for (const auto& t : tokenlar)
    if (metin::kucukHarf(t) == "--kaldir") {
      tekilKaldir(*satir);
      return true;
    }

  const std::string ad(katalog::gorunenAd(*satir));
  if (kurulumSorulsunMu(*satir)) {
    std::string soruMetni =
        ad + " — " + std::string(satir->Aciklama) +
        "\n\nProgram bu bilgisayara kurulsun mu?\n\n• Başlat menüsü › ZENİRA klasörüne ve masaüstüne kısayol "
        "eklenir\n• Yönetici izni gerekmez\n• Denetim Masası › Programlar'dan kaldırılabilir\n\nHayır derseniz "
        "program kurulmadan bir kez açılır.";
    const bool fd = klasor::freedesktop();
    if (fd) soruMetni = freedesktop::tekilSoruMetni(*satir);
    if (soru(ad + " Kurulum", soruMetni)) {
      auto sonuc = tekilKur(*satir);
      // The error decides, not the path: when the copy succeeded but the shortcuts failed,
      // tekilKur returns both, and the program then opens from here as if not installed.
      if (sonuc.hata.empty()) {
        mesaj(ad, fd ? freedesktop::tekilKurulduMetni(*satir)
                     : ad + " kuruldu. Masaüstündeki ve Başlat menüsündeki kısayoldan açabilirsiniz.\n\nŞimdi "
                            "açılıyor…");
        // The installed copy takes over and this process ends. Running from the installation
        // folder, that copy gets false from kurulumSorulsunMu and goes straight to its window.
        kurulduysaAc(*satir);
        return true;
      }
      mesaj(ad, "Kurulum tamamlanamadı: " + sonuc.hata + "\n\nProgram kurulmadan açılacak.");
    }
  }

  // Reached when there was nothing to ask, when the user said no, and after a failed installation.
  auto kimlik = metin::u16("ZENIRA." + std::string(satir->Anahtar));
  platform::simdiki().uygulamaKimligiAyarla(metin::isaretci(kimlik));  // result ignored
  // A row without an address is a local program; one with an address is opened at it.
  if (satir->Adres.empty())
    yerelPencere(*satir, ad);
  else
    pencere({.anahtar = std::string(satir->Anahtar),
             .adres = std::string(satir->Adres),
             .baslik = ad,
             .genislik = 1440,
             .yukseklik = 900,
             .tamBoyutBasla = true});
  return true;
}

KurulumSonucu tekilKur(const uygulama& satir) {
  if (klasor::freedesktop()) return freedesktop::tekilKur(satir);
  auto& p = platform::simdiki();
  const std::string kok = klasor::tekilKlasor(satir);
  const std::string e = exeYolu(satir);
  const std::string simge = simgeYolu(satir);

  // The folder must exist before kendiniKopyala writes its ".yeni" file into it. Both failures
  // return an empty path, since no copy is in place yet.
  if (auto h = p.klasorOlustur(kok); !h.empty()) return {"", h};
  if (auto h = kendiniKopyala(e); !h.empty()) return {"", h};
  // An icon that is not embedded, or cannot be written, does not stop the installation.
  if (auto veri = gomulu::dosya("simge/" + std::string(satir.Anahtar) + ".ico"))
    p.dosyaYaz(simge, std::string(*veri), false);
  const std::string baslat = klasor::baslatKlasoru();
  p.klasorOlustur(baslat);

  // $w has to be made before the kisayol groups, which both use it. One script holds both
  // shortcuts, so PowerShell starts once for them.
  std::string betik = std::string(HATADA_DUR) + "$w=New-Object -ComObject WScript.Shell;";
  betik += kisayol(lnk(baslat, satir), e, "", simge, satir.Aciklama);
  betik += kisayol(lnk(klasor::masaustu(), satir), e, "", simge, satir.Aciklama);
  if (auto h = ps(betik); !h.empty()) return {e, h};

  // The result is ignored: the program works without its entry in the list. The row's key ends the
  // registry path, so a key "abc" gives ...\Uninstall\ZENIRA-abc, the path tekilKaldir removes.
  // The double quotes in UninstallString keep a path with spaces in one piece; q quotes the whole
  // for PowerShell.
  ps("$p='" + std::string(KALDIRMA_ANAHTARI) + std::string(satir.Anahtar) +
     "';New-Item -Path $p -Force|Out-Null;Set-ItemProperty $p DisplayName " + q(katalog::gorunenAd(satir)) +
     ";Set-ItemProperty $p DisplayVersion " + q(urun::surum) +
     ";Set-ItemProperty $p Publisher 'ZENİRA';Set-ItemProperty $p DisplayIcon " + q(simge) +
     ";Set-ItemProperty $p UninstallString " + q("\"" + e + "\" --kaldir") + ";Set-ItemProperty $p URLInfoAbout " +
     q(satir.Adres) + ";Set-ItemProperty $p NoModify 1 -Type DWord;Set-ItemProperty $p NoRepair 1 -Type DWord;");
  return {e, ""};
}

void tekilKaldir(const uygulama& satir) {
  if (klasor::freedesktop()) return freedesktop::tekilKaldir(satir);
  auto& p = platform::simdiki();
  const std::string baslat = klasor::baslatKlasoru();
  // Results are ignored here, so a shortcut the user has already deleted does not stop the
  // removal.
  p.dosyaSil(lnk(baslat, satir));
  p.dosyaSil(lnk(klasor::masaustu(), satir));
  // The folder is shared with the suite and other variants: only an empty one goes.
  if (auto adlar = p.klasorListele(baslat); adlar && adlar->empty()) p.klasorSilTumu(baslat);
  ps("Remove-Item '" + std::string(KALDIRMA_ANAHTARI) + std::string(satir.Anahtar) +
     "' -Recurse -Force -ErrorAction SilentlyContinue");
  const std::string ad(katalog::gorunenAd(satir));
  mesaj(ad, ad + " bu bilgisayardan kaldırıldı. Verileriniz sunucuda durur; yeniden kurduğunuzda kaldığınız yerden "
                 "devam edersiniz.");
  // After the message: until it is closed this process holds its executable.
  gecikmeliSil(klasor::tekilKlasor(satir));
}
