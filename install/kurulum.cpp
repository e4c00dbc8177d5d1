#include "install/kurulum.h"

#include <cstdint>

#include "app/masaustu.h"
#include "app/katalog.h"
#include "app/klasor.h"
#include "app/urun.h"
#include "install/freedesktop.h"
#include "platform/platform.h"
#include "temel/gomulu.h"
#include "temel/komut_satiri.h"
#include "temel/metin.h"
#include "temel/yol.h"

namespace {

constexpr std::string_view SUITE_ACIKLAMA = "ZENİRA ekosistem uygulamaları";
constexpr std::string_view KALDIRMA_ANAHTARI = "HKCU:\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool icoMu(std::string_view ad) { return ad.size() >= 4 && ad.substr(ad.size() - 4) == ".ico"; }

}  // namespace

// PowerShell also ends a verbatim string at the typographic single quotes
// U+2018 to U+201B, so each of them is doubled like the plain one.
std::string q(std::string_view deger) {
  std::string s = "'";
  for (size_t i = 0; i < deger.size(); ++i) {
    if (deger[i] == '\'') {
      s += "''";
    } else if (deger.substr(i, 2) == "\xE2\x80" && i + 2 < deger.size() &&
               static_cast<unsigned char>(deger[i + 2]) >= 0x98 && static_cast<unsigned char>(deger[i + 2]) <= 0x9B) {
      std::string_view tirnak = deger.substr(i, 3);
      s.append(tirnak).append(tirnak);
      i += 2;
    } else {
      s += deger[i];
    }
  }
  return s + "'";
}

std::string kisayol(std::string_view baglanti, std::string_view hedef, std::string_view argumanlar,
                    std::string_view simge, std::string_view aciklama) {
  return "$k=$w.CreateShortcut(" + q(baglanti) + ");$k.TargetPath=" + q(hedef) + ";$k.Arguments=" + q(argumanlar) +
         ";$k.IconLocation=" + q(std::string(simge) + ",0") + ";$k.Description=" + q(aciklama) +
         ";$k.WorkingDirectory=" + q(yol::klasor(hedef)) + ";$k.Save();";
}

std::string ps(const std::string& betik) {
  platform::SurecIstegi istek;
  istek.program = "powershell";
  istek.argumanlar = {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command", betik};
  istek.komutSatiri = komutSatiri(istek.argumanlar);
  istek.gizli = true;
  istek.bekle = true;
  auto s = platform::simdiki().surecBaslat(istek);
  if (!s.hata.empty()) return s.hata;
  // Windows exit codes are unsigned (0xC000013A and the like), so they print that way.
  if (s.cikisKodu != 0) return "exit status " + std::to_string(static_cast<uint32_t>(s.cikisKodu));
  return "";
}

std::string kendiniKopyala(const std::string& hedef) {
  auto& p = platform::simdiki();
  std::string exe = p.calisanDosya();
  if (metin::harfDuyarsizEsit(exe, hedef)) return "";
  auto veri = p.dosyaOku(exe);
  if (!veri) return "read " + exe + ": the running program cannot be read";
  std::string yeni = hedef + ".yeni";
  if (auto h = p.dosyaYaz(yeni, *veri, true); !h.empty()) return h;
  // The copy must start like the original: without its mode it would be a file no
  // shortcut or card could run.
  if (auto h = p.dosyaKipiniKopyala(exe, yeni); !h.empty()) return h;
  p.dosyaSil(hedef);  // may be missing; a file in use fails the rename below instead
  if (auto h = p.yenidenAdlandir(yeni, hedef); !h.empty()) return h;
  // Microsoft's WebView2 loader, shipped beside the program, goes along with it:
  // the installed copy loads it from beside itself.
  std::string yukleyici = yol::birlestir({yol::klasor(exe), "WebView2Loader.dll"});
  if (p.dosyaTuru(yukleyici) != platform::DosyaTuru::dosya) return "";
  auto dll = p.dosyaOku(yukleyici);
  if (!dll) return "read " + yukleyici + ": the WebView2 loader cannot be read";
  std::string dllHedef = yol::birlestir({yol::klasor(hedef), "WebView2Loader.dll"});
  if (auto h = p.dosyaYaz(dllHedef + ".yeni", *dll, true); !h.empty()) return h;
  p.dosyaSil(dllHedef);
  return p.yenidenAdlandir(dllHedef + ".yeni", dllHedef);
}

// PowerShell's -Command answers with the status of the last statement only: a
// shortcut that failed before the last would pass for installed. With this, the
// first failure ends the script with a non-zero exit code.
const std::string_view HATADA_DUR = "$ErrorActionPreference='Stop';";

const std::string_view KALDIRILACAK = "ZENIRA_KALDIRILACAK";

// Windows deletes neither a running executable (nor the loader it has loaded) nor a
// folder that is some process's working folder: the folder goes only once this process
// has ended, and any window of it the user still has open, so the interpreter tries
// about once a second, for about ten minutes, until it is gone. It works from the
// temporary folder, never from the one it removes (a process started from the installed
// copy would otherwise have it as its own), and takes the path from its environment:
// written into the text, the interpreter would expand a %name% in it.
std::string kaldirmaKomutu() {
  const std::string k = "\"%" + std::string(KALDIRILACAK) + "%\"";
  return "for /L %i in (1,1," + std::to_string(KALDIRMA_DENEMESI) + ") do (ping -n 2 127.0.0.1 >nul & rmdir /S /Q " +
         k + " 2>nul & if not exist " + k + " exit /b 0)";
}

void gecikmeliSil(const std::string& klasor) {
  auto& p = platform::simdiki();
  p.ortamAyarla(std::string(KALDIRILACAK), klasor);
  // /D: no AutoRun command of the user's runs first.
  const std::string komut = kaldirmaKomutu();
  platform::SurecIstegi istek;
  istek.program = "cmd";
  istek.argumanlar = {"/D", "/C", komut};
  istek.komutSatiri = "/D /C " + komut;
  istek.gizli = true;
  istek.calismaKlasoru = p.geciciKlasor();
  p.surecBaslat(istek);
}

KurulumSonucu kur(const std::vector<std::string>& anahtarlar) {
  if (klasor::freedesktop()) return freedesktop::kur(anahtarlar);
  auto& p = platform::simdiki();
  const std::string kok = klasor::kurulumKlasoru();
  const std::string simgeler = yol::birlestir({kok, "simge"});
  const std::string t = yol::birlestir({kok, "ZENIRA.exe"});

  if (auto h = p.klasorOlustur(simgeler); !h.empty()) return {"", h};
  if (auto h = kendiniKopyala(t); !h.empty()) return {"", h};
  for (std::string_view ad : gomulu::liste("simge")) {
    if (!icoMu(ad)) continue;
    std::string yolu = "simge/" + std::string(ad);
    if (auto veri = gomulu::dosya(yolu)) p.dosyaYaz(yol::birlestir({simgeler, ad}), std::string(*veri), false);
  }
  const std::string baslat = klasor::baslatKlasoru();
  p.klasorOlustur(baslat);

  const std::string masaustu = klasor::masaustu();
  const std::string suiteSimgesi = yol::birlestir({simgeler, "zenira.ico"});
  const std::string suiteLnk = std::string(urun::baslik) + ".lnk";
  auto uygulamaKisayolu = [&](const std::string& klasorYolu, const uygulama& u) {
    return kisayol(yol::birlestir({klasorYolu, std::string(u.Ad) + ".lnk"}), t, "--uygulama " + std::string(u.Anahtar),
                   yol::birlestir({simgeler, std::string(u.Anahtar) + ".ico"}), u.Aciklama);
  };
  std::string betik = std::string(HATADA_DUR) + "$w=New-Object -ComObject WScript.Shell;";
  betik += kisayol(yol::birlestir({baslat, suiteLnk}), t, "", suiteSimgesi, SUITE_ACIKLAMA);
  betik += kisayol(yol::birlestir({masaustu, suiteLnk}), t, "", suiteSimgesi, SUITE_ACIKLAMA);
  for (const auto& u : katalog::uygulamalar) betik += uygulamaKisayolu(baslat, u);
  for (const auto& a : anahtarlar)
    if (const uygulama* u = katalog::uygulamaBul(a)) betik += uygulamaKisayolu(masaustu, *u);
  if (auto h = ps(betik); !h.empty()) return {t, "kısayollar oluşturulamadı: " + h};

  std::string kayit = "$p='" + std::string(KALDIRMA_ANAHTARI) +
                      "ZENIRA-Dirazidu';New-Item -Path $p -Force|Out-Null;Set-ItemProperty $p DisplayName "
                      "'ZENİRA Masaüstü';Set-ItemProperty $p DisplayVersion " +
                      q(urun::surum) + ";Set-ItemProperty $p Publisher 'ZENİRA';" +
                      "Set-ItemProperty $p DisplayIcon " + q(suiteSimgesi) + ";Set-ItemProperty $p UninstallString " +
                      q("\"" + t + "\" --kaldir") +
                      ";Set-ItemProperty $p NoModify 1 -Type DWord;Set-ItemProperty $p NoRepair 1 -Type DWord;";
  ps(kayit);  // a missing entry only hides the program from the list; installed all the same
  return {t, ""};
}

void kaldir() {
  if (klasor::freedesktop()) return freedesktop::kaldir();
  auto& p = platform::simdiki();
  p.klasorSilTumu(klasor::baslatKlasoru());
  const std::string masaustu = klasor::masaustu();
  for (const auto& u : katalog::uygulamalar) p.dosyaSil(yol::birlestir({masaustu, std::string(u.Ad) + ".lnk"}));
  p.dosyaSil(yol::birlestir({masaustu, std::string(urun::baslik) + ".lnk"}));
  ps("Remove-Item '" + std::string(KALDIRMA_ANAHTARI) +
     "ZENIRA-Dirazidu' -Recurse -Force -ErrorAction SilentlyContinue");
  mesaj(urun::baslik,
        "ZENİRA Masaüstü kaldırıldı. Uygulama verileriniz sunucuda durur; yeniden kurduğunuzda kaldığınız yerden "
        "devam edersiniz.");
  // Only now: while the message is open this process, started from the folder
  // itself by Apps & features, holds its executable and the loader.
  gecikmeliSil(klasor::kurulumKlasoru());
}
