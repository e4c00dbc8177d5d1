#include "install/freedesktop.h"

#include "app/klasor.h"
#include "app/masaustu.h"
#include "app/urun.h"
#include "platform/platform.h"
#include "temel/gomulu.h"
#include "temel/ico.h"
#include "temel/yol.h"

namespace freedesktop {

namespace {

platform::Platform& P() { return platform::simdiki(); }

// The taskbar identities the entry starts the windows with (the entry's ID must be
// the window's class for the desktop to group them under its icon).
constexpr std::string_view SUITE_KIMLIGI = "ZENIRA.Dirazidu";
std::string uygulamaKimligi(const uygulama& u) { return std::string(SUITE_KIMLIGI) + "." + std::string(u.Anahtar); }
std::string tekilKimligi(const uygulama& u) { return "ZENIRA." + std::string(u.Anahtar); }

constexpr std::string_view SUITE_ACIKLAMA = "ZENİRA ekosistem uygulamaları";
constexpr std::string_view KISAYOL_HATASI = "kısayollar oluşturulamadı: ";

std::string girdiDosyasi(const std::string& klasorYolu, const std::string& kimlik) {
  return yol::birlestir({klasorYolu, kimlik + ".desktop"});
}

// Where the icon theme keeps the picture of one size.
std::string simgeDosyasi(int boy, const std::string& kimlik) {
  std::string kenar = std::to_string(boy);
  return yol::birlestir({klasor::simgeTemasi(), kenar + "x" + kenar, "apps", kimlik + ".png"});
}

// The pictures of an icon of the set, one a size.
std::vector<ico::Resim> resimler(std::string_view anahtar) {
  auto veri = gomulu::dosya("simge/" + std::string(anahtar) + ".ico");
  return veri ? ico::pngResimleri(*veri) : std::vector<ico::Resim>{};
}

// Failures are ignored, picture by picture, as the icons of a Windows installation are.
void simgeleriYaz(std::string_view anahtar, const std::string& kimlik) {
  for (const auto& r : resimler(anahtar)) {
    std::string dosya = simgeDosyasi(r.boy, kimlik);
    if (P().klasorOlustur(yol::klasor(dosya)).empty()) P().dosyaDegistir(dosya, std::string(r.png));
  }
}

void simgeleriSil(std::string_view anahtar, const std::string& kimlik) {
  for (const auto& r : resimler(anahtar)) P().dosyaSil(simgeDosyasi(r.boy, kimlik));
}

// GTK trusts the theme's icon-theme.cache for as long as the theme's own folder is not
// newer than it; a file made and removed there makes the folder newer, so a changed
// picture shows without a cache rebuild.
void simgeTemasinaDokun() {
  std::string dokunus = yol::birlestir({klasor::simgeTemasi(), ".zenira-" + std::to_string(P().surecNumarasi())});
  if (P().dosyaYaz(dokunus, "", false).empty()) P().dosyaSil(dokunus);
}

// The entry, replaced whole so that a menu watching the folder never reads half of it.
std::string girdiYaz(const std::string& dosya, const Girdi& g) { return P().dosyaDegistir(dosya, girdiMetni(g)); }

// A launcher on the desktop must be executable, or the desktop shows it as an
// untrusted text file: it takes the installed program's mode.
std::string masaustuneYaz(const std::string& dosya, const Girdi& g) {
  if (auto h = girdiYaz(dosya, g); !h.empty()) return h;
  return P().dosyaKipiniKopyala(g.program, dosya);
}

// The desktop folder, when there is one: a desktop is never made for a launcher.
std::string masaustuKlasoru() {
  std::string m = klasor::masaustu();
  return klasor::dirVar(m) ? m : "";
}

// The program itself, a copy left over from a failed installation, and the folder when
// nothing else is in it.
void programiSil(const std::string& program) {
  P().dosyaSil(program);
  P().dosyaSil(program + ".yeni");
  std::string k = yol::klasor(program);
  if (auto adlar = P().klasorListele(k); adlar && adlar->empty()) P().klasorSilTumu(k);
}

Girdi suiteGirdisi(const std::string& t) {
  return {.kimlik = std::string(SUITE_KIMLIGI),
          .ad = std::string(urun::baslik),
          .aciklama = std::string(SUITE_ACIKLAMA),
          .program = t,
          .argumanlar = {},
          .kaldirmaEylemi = true};
}

Girdi uygulamaGirdisi(const std::string& t, const uygulama& u) {
  return {.kimlik = uygulamaKimligi(u),
          .ad = std::string(u.Ad),
          .aciklama = std::string(u.Aciklama),
          .program = t,
          .argumanlar = {"--uygulama", std::string(u.Anahtar)}};
}

Girdi tekilGirdisi(const std::string& e, const uygulama& u) {
  return {.kimlik = tekilKimligi(u),
          .ad = std::string(katalog::gorunenAd(u)),
          .aciklama = std::string(u.Aciklama),
          .program = e,
          .argumanlar = {},
          .kaldirmaEylemi = true};
}

std::string exeSatiri(const std::string& program, const std::vector<std::string>& argumanlar) {
  std::string s = execArgumani(program);
  for (const auto& a : argumanlar) s += " " + execArgumani(a);
  return metinDegeri(s);
}

}  // namespace

std::string metinDegeri(std::string_view s) {
  std::string o;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\\')
      o += "\\\\";
    else if (c == '\n')
      o += "\\n";
    else if (c == '\t')
      o += "\\t";
    else if (c == '\r')
      o += "\\r";
    else if (c == ' ' && i == 0)
      o += "\\s";  // a value's leading spaces are not part of it
    else
      o += c;
  }
  return o;
}

std::string execArgumani(std::string_view s) {
  constexpr std::string_view AYRILMIS = " \t\n\"'\\><~|&;$*?#()`";
  bool tirnakla = s.empty() || s.find_first_of(AYRILMIS) != std::string_view::npos;
  std::string o = tirnakla ? "\"" : "";
  for (char c : s) {
    if (c == '%')
      o += "%%";  // a field code otherwise
    else if (tirnakla && (c == '"' || c == '`' || c == '$' || c == '\\'))
      o += std::string("\\") + c;
    else
      o += c;
  }
  return tirnakla ? o + "\"" : o;
}

std::string girdiMetni(const Girdi& g) {
  std::string s = "[Desktop Entry]\nType=Application\nVersion=1.4\n";
  s += "Name=" + metinDegeri(g.ad) + "\n";
  s += "Comment=" + metinDegeri(g.aciklama) + "\n";
  s += "Icon=" + metinDegeri(g.kimlik) + "\n";
  s += "Exec=" + exeSatiri(g.program, g.argumanlar) + "\n";
  // The menu leaves out an entry whose program is gone.
  s += "TryExec=" + metinDegeri(g.program) + "\n";
  s += "Path=" + metinDegeri(yol::klasor(g.program)) + "\n";
  s += "Terminal=false\nCategories=Office;\n";
  s += "StartupWMClass=" + metinDegeri(g.kimlik) + "\n";
  if (g.kaldirmaEylemi) {
    s += "Actions=kaldir;\n\n[Desktop Action kaldir]\nName=Kaldır\n";
    s += "Exec=" + exeSatiri(g.program, {"--kaldir"}) + "\n";
  }
  return s;
}

KurulumSonucu kur(const std::vector<std::string>& anahtarlar) {
  const std::string kok = klasor::kurulumKlasoru();
  const std::string t = klasor::kurulumDosyasi();
  if (auto h = P().klasorOlustur(kok); !h.empty()) return {"", h};
  if (auto h = kendiniKopyala(t); !h.empty()) return {"", h};

  simgeleriYaz("zenira", std::string(SUITE_KIMLIGI));
  for (const auto& u : katalog::uygulamalar) simgeleriYaz(u.Anahtar, uygulamaKimligi(u));
  simgeTemasinaDokun();

  const std::string menu = klasor::menuKlasoru();
  if (auto h = P().klasorOlustur(menu); !h.empty()) return {t, std::string(KISAYOL_HATASI) + h};
  const Girdi suite = suiteGirdisi(t);
  if (auto h = girdiYaz(girdiDosyasi(menu, suite.kimlik), suite); !h.empty())
    return {t, std::string(KISAYOL_HATASI) + h};
  for (const auto& u : katalog::uygulamalar)
    if (auto h = girdiYaz(girdiDosyasi(menu, uygulamaKimligi(u)), uygulamaGirdisi(t, u)); !h.empty())
      return {t, std::string(KISAYOL_HATASI) + h};

  // The desktop gets the suite's launcher and the chosen applications', as on Windows.
  if (const std::string m = masaustuKlasoru(); !m.empty()) {
    if (auto h = masaustuneYaz(girdiDosyasi(m, suite.kimlik), suite); !h.empty())
      return {t, std::string(KISAYOL_HATASI) + h};
    for (const auto& a : anahtarlar)
      if (const uygulama* u = katalog::uygulamaBul(a))
        if (auto h = masaustuneYaz(girdiDosyasi(m, uygulamaKimligi(*u)), uygulamaGirdisi(t, *u)); !h.empty())
          return {t, std::string(KISAYOL_HATASI) + h};
  }
  return {t, ""};
}

void kaldir() {
  const std::string menu = klasor::menuKlasoru();
  const std::string m = klasor::masaustu();
  auto sil = [&](std::string_view anahtar, const std::string& kimlik) {
    P().dosyaSil(girdiDosyasi(menu, kimlik));
    P().dosyaSil(girdiDosyasi(m, kimlik));
    simgeleriSil(anahtar, kimlik);
  };
  sil("zenira", std::string(SUITE_KIMLIGI));
  for (const auto& u : katalog::uygulamalar) sil(u.Anahtar, uygulamaKimligi(u));
  simgeTemasinaDokun();
  // Linux lets a running program's file go: the copy that runs this removal included.
  programiSil(klasor::kurulumDosyasi());
  mesaj(urun::baslik,
        "ZENİRA Masaüstü kaldırıldı. Uygulama verileriniz sunucuda durur; yeniden kurduğunuzda kaldığınız yerden "
        "devam edersiniz.");
}

KurulumSonucu tekilKur(const uygulama& satir) {
  const std::string e = yol::birlestir({klasor::tekilKlasor(satir), klasor::tekilDosya(satir)});
  if (auto h = P().klasorOlustur(klasor::tekilKlasor(satir)); !h.empty()) return {"", h};
  if (auto h = kendiniKopyala(e); !h.empty()) return {"", h};
  const Girdi g = tekilGirdisi(e, satir);
  simgeleriYaz(satir.Anahtar, g.kimlik);
  simgeTemasinaDokun();
  const std::string menu = klasor::menuKlasoru();
  if (auto h = P().klasorOlustur(menu); !h.empty()) return {e, h};
  if (auto h = girdiYaz(girdiDosyasi(menu, g.kimlik), g); !h.empty()) return {e, h};
  if (const std::string m = masaustuKlasoru(); !m.empty())
    if (auto h = masaustuneYaz(girdiDosyasi(m, g.kimlik), g); !h.empty()) return {e, h};
  return {e, ""};
}

void tekilKaldir(const uygulama& satir) {
  const std::string kimlik = tekilKimligi(satir);
  P().dosyaSil(girdiDosyasi(klasor::menuKlasoru(), kimlik));
  P().dosyaSil(girdiDosyasi(klasor::masaustu(), kimlik));
  simgeleriSil(satir.Anahtar, kimlik);
  simgeTemasinaDokun();
  programiSil(yol::birlestir({klasor::tekilKlasor(satir), klasor::tekilDosya(satir)}));
  const std::string ad(katalog::gorunenAd(satir));
  // A local program's documents stay in the data folder of this computer.
  std::string veri = satir.Adres.empty() ? "Verileriniz bu bilgisayarda kalır" : "Verileriniz sunucuda durur";
  mesaj(ad, ad + " bu bilgisayardan kaldırıldı. " + veri + "; yeniden kurduğunuzda kaldığınız yerden devam edersiniz.");
}

std::string tekilSoruMetni(const uygulama& satir) {
  const std::string ad(katalog::gorunenAd(satir));
  std::string nereye = masaustuKlasoru().empty() ? "Uygulama menüsüne" : "Uygulama menüsüne ve masaüstüne";
  return ad + " — " + std::string(satir.Aciklama) + "\n\nProgram bu bilgisayara kurulsun mu?\n\n• " + nereye +
         " kısayol eklenir\n• Yönetici izni gerekmez\n• Uygulama menüsünde simgesine sağ tıklayıp Kaldır ile "
         "kaldırılabilir\n\nHayır derseniz program kurulmadan bir kez açılır.";
}

std::string tekilKurulduMetni(const uygulama& satir) {
  const std::string ad(katalog::gorunenAd(satir));
  std::string nereden = masaustuKlasoru().empty() ? "Uygulama menüsündeki" : "Masaüstündeki ve uygulama menüsündeki";
  return ad + " kuruldu. " + nereden + " kısayoldan açabilirsiniz.\n\nŞimdi açılıyor…";
}

}  // namespace freedesktop
