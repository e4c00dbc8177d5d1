/*
 * Runs kur and kaldir against a profile of real temporary files while process starts are answered
 * by the test, then checks both the files left on disk and the order of the recorded events.
 * Command-line quoting comes first, because the PowerShell scripts depend on it: argvOku reads a
 * composed line back and must return the original arguments. For the installer tests the fixture
 * composes the expected scripts itself. A test may move the profile or make steps fail through
 * hatalar and surec before the call; olaylar has to be cleared between two runs in one test.
 */
#include "install/kurulum.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "app/katalog.h"
#include "sahne.h"
#include "temel/gomulu.h"
#include "temel/komut_satiri.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The arguments CommandLineToArgvW reads out of the text after the program name:
// white space separates outside quotes; 2n backslashes before a quote give n and the
// quote toggles quoting; 2n+1 give n and a literal quote; other backslashes are literal.
std::vector<std::string> argvOku(std::string_view s) {
  std::vector<std::string> sonuc;
  size_t i = 0;
  // One argument per pass. The end is tested after the separators are skipped, so trailing blanks
  // add no empty argument, while a bare pair of quotes still enters the loop below and gives one.
  for (;;) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i == s.size()) return sonuc;
    std::string a;
    bool tirnakta = false;
    // Blanks end the argument only outside quotes; an unclosed quote runs to the end of the text.
    while (i < s.size() && (tirnakta || (s[i] != ' ' && s[i] != '\t'))) {
      if (s[i] == '\\') {
        size_t n = 0;
        while (i < s.size() && s[i] == '\\') ++n, ++i;
        // The whole run of backslashes is counted first, because only the character after it
        // decides their meaning. Three before a quote give 3 / 2 = 1 backslash and, 3 being odd, a
        // literal quote.
        if (i < s.size() && s[i] == '"') {
          a.append(n / 2, '\\');
          // With an even count the quote is left unread, so the next round sees it as a toggle:
          // two backslashes and a quote give one backslash and then open or close quoting.
          if (n % 2) {
            a += '"';
            ++i;
          }
        } else {
          a.append(n, '\\');
        }
      } else if (s[i] == '"') {
        tirnakta = !tirnakta;
        ++i;
      } else {
        a += s[i++];
      }
    }
    sonuc.push_back(a);
  }
}

TEST(KomutSatiri, Tablo) {
  struct D {
    std::string girdi, beklenen;
  };
  // Rows are checked in both directions: the exact quoted text, then that text read back. An empty
  // argument needs its pair of quotes, or it would vanish from the line and shift those after it.
  for (const auto& d : std::vector<D>{
           {"", "\"\""},
           {"Bypass", "Bypass"},
           {"C:\\Program Files\\a", "\"C:\\Program Files\\a\""},
           {"a\\b", "a\\b"},              // no space, no quote: as it stands
           {"a\"b", "\"a\\\"b\""},        // a quote is escaped
           {"a\\\"b", "\"a\\\\\\\"b\""},  // a backslash before a quote is doubled, then the quote escaped
           {"son \\", "\"son \\\\\""},    // trailing backslashes are doubled before the closing quote
           {"son \\\\", "\"son \\\\\\\\\""},
           {"a\\\\b c", "\"a\\\\b c\""},  // backslashes inside stay single
           {"sekme\tvar", "\"sekme\tvar\""},
           {"\"", "\"\\\"\""},
           {"$w.CreateShortcut('C:\\x y.lnk')", "\"$w.CreateShortcut('C:\\x y.lnk')\""},
       }) {
    EXPECT_EQ(komutSatiriArgumani(d.girdi), d.beklenen) << d.girdi;
    EXPECT_THAT(argvOku(d.beklenen), ElementsAre(d.girdi)) << d.girdi;
  }
}

TEST(KomutSatiri, RastgeleGidisDonus) {
  const std::vector<std::string> harfler = {"a", " ", "\t", "\"", "\\", "'", "İ", "&", "%", "\n"};
  // The fixed seed, with plain remainders instead of a library distribution, gives the same 3000
  // cases on each run and with any standard library, so a failure can be repeated.
  std::mt19937 r(20240611);
  for (int deneme = 0; deneme < 3000; ++deneme) {
    // One to four arguments of zero to eight pieces, so empty arguments and runs of backslashes
    // before a quote both turn up.
    std::vector<std::string> argumanlar(1 + r() % 4);
    for (auto& a : argumanlar)
      for (size_t n = r() % 9; n > 0; --n) a += harfler[r() % harfler.size()];
    ASSERT_EQ(argvOku(komutSatiri(argumanlar)), argumanlar) << komutSatiri(argumanlar);
  }
}

TEST(PowerShell, QVeKisayol) {
  // Inside a verbatim PowerShell string only the quote characters need care, and doubling them is
  // the escape.
  EXPECT_EQ(q(""), "''");
  EXPECT_EQ(q("O'Brien's"), "'O''Brien''s'");
  // The typographic single quotes end a verbatim string too.
  EXPECT_EQ(q("C:\\Users\\Ayşe\u2019s PC\u2018x\u201Ay\u201Bz"),
            "'C:\\Users\\Ayşe\u2019\u2019s PC\u2018\u2018x\u201A\u201Ay\u201B\u201Bz'");
  EXPECT_EQ(q("\u201C\u2014"), "'\u201C\u2014'");  // other punctuation stays as it is
  // The working directory is not passed in: it is the target's folder, here /p/ZENIRA from
  // /p/ZENIRA/ZENIRA.exe. The icon index ",0" belongs inside the quotes with the path.
  EXPECT_EQ(kisayol("/m/ZEDEFTER.lnk", "/p/ZENIRA/ZENIRA.exe", "--uygulama zedefter", "/p/ZENIRA/simge/zedefter.ico",
                    "Ön muhasebe"),
            "$k=$w.CreateShortcut('/m/ZEDEFTER.lnk');$k.TargetPath='/p/ZENIRA/ZENIRA.exe';"
            "$k.Arguments='--uygulama zedefter';$k.IconLocation='/p/ZENIRA/simge/zedefter.ico,0';"
            "$k.Description='Ön muhasebe';$k.WorkingDirectory='/p/ZENIRA';$k.Save();");
}

// A Windows-like profile in a temporary folder; the running executable lies in a
// download folder. Files are real; process starts are answered by `surec`, and
// file operations named in `hatalar` fail.
class Kurulum : public ProfilliSahne {
 protected:
  Kurulum() : ProfilliSahne("kurulum") {}
  void SetUp() override {
    ProfilliSahne::SetUp();
    profilKur(kok / "ev");
    // The order of the answers matters: the profile's own come first, and surec is asked before
    // hatalar, so a failing process start has to be set through surec; an entry for it in hatalar
    // would have no effect.
    yanitla = [this](const json& o, betikli::Tur) -> json {
      std::string ad = o["olay"];
      if (auto y = profilYaniti(o)) return *y;
      if (ad == "calismaZamaniSurumu") return {{"surum", "131.0.2903.112"}};
      if (ad == "surecBaslat") return surec(o);
      if (auto it = hatalar.find(ad); it != hatalar.end()) return {{"hata", it->second}};
      return json::object();
    };
  }

  void profilKur(const fs::path& yeniEv) {
    // May be called again after SetUp to move the profile. The environment and the paths derived
    // from it are set together here, so changing one alone would leave the expected paths behind.
    ev = yeniEv.string();
    ortam["LOCALAPPDATA"] = (yeniEv / "AppData" / "Local").string();
    ortam["APPDATA"] = (yeniEv / "AppData" / "Roaming").string();
    fs::create_directories(yeniEv / "Desktop");
    fs::create_directories(kok / "indir");
    exe = (kok / "indir" / "ZENIRA-Dirazidu-1.1.0.exe").string();
    std::ofstream(exe, std::ios::binary) << "MZ program";
    // A freshly written file normally has no execute bit, so finding this mode on the installed
    // copy shows that it was carried over from the original.
    fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    kurulum = ortam["LOCALAPPDATA"] + "/Programs/ZENIRA";
    t = kurulum + "/ZENIRA.exe";
    baslat = ortam["APPDATA"] + "/Microsoft/Windows/Start Menu/Programs/ZENİRA";
    masaustu = ev + "/Desktop";
  }

  // The shortcut script kur should compose for a desktop selection (keys of web applications).
  std::string kisayolBetigi(const std::vector<std::string>& masaustuAnahtarlari) {
    // Builds one shortcut independently of kisayol, but quotes through the same q; tests that must
    // catch a quoting error therefore spell out the text.
    auto bir = [&](const std::string& lnk, const std::string& arg, const std::string& simge, const std::string& a) {
      return "$k=$w.CreateShortcut(" + q(lnk) + ");$k.TargetPath=" + q(t) + ";$k.Arguments=" + q(arg) +
             ";$k.IconLocation=" + q(kurulum + "/simge/" + simge + ".ico,0") + ";$k.Description=" + q(a) +
             ";$k.WorkingDirectory=" + q(kurulum) + ";$k.Save();";
    };
    // With 'Stop' an error ends the script and PowerShell exits with a code other than 0, which is
    // how kur can learn of it. The shell object $w is created once and shared by the shortcuts
    // that follow.
    std::string s = "$ErrorActionPreference='Stop';$w=New-Object -ComObject WScript.Shell;";
    s += bir(baslat + "/ZENİRA Masaüstü.lnk", "", "zenira", "ZENİRA ekosistem uygulamaları");
    s += bir(masaustu + "/ZENİRA Masaüstü.lnk", "", "zenira", "ZENİRA ekosistem uygulamaları");
    // The Start menu receives all web applications whatever was selected; the selection only adds
    // desktop shortcuts.
    for (const auto& u : katalog::uygulamalar)
      s += bir(baslat + "/" + std::string(u.Ad) + ".lnk", "--uygulama " + std::string(u.Anahtar),
               std::string(u.Anahtar), std::string(u.Aciklama));
    for (const auto& k : masaustuAnahtarlari) {
      // Dereferenced unchecked, so the keys passed in must be web application keys; a program key
      // such as "zeraf" is not found there. Repeated keys give repeated shortcuts.
      const auto& u = *katalog::uygulamaBul(k);
      s += bir(masaustu + "/" + std::string(u.Ad) + ".lnk", "--uygulama " + k, k, std::string(u.Aciklama));
    }
    return s;
  }

  std::string kayitBetigi() {
    // The entry lies under HKCU, the current user's part of the registry. The uninstall command
    // carries double quotes around the executable inside the single-quoted value, so a profile
    // path with a space still reads as one program name.
    return "$p='HKCU:\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZENIRA-Dirazidu';New-Item -Path $p "
           "-Force|Out-Null;Set-ItemProperty $p DisplayName 'ZENİRA Masaüstü';Set-ItemProperty $p DisplayVersion "
           "'1.1.0';Set-ItemProperty $p Publisher 'ZENİRA';Set-ItemProperty $p DisplayIcon " +
           q(kurulum + "/simge/zenira.ico") + ";Set-ItemProperty $p UninstallString " + q("\"" + t + "\" --kaldir") +
           ";Set-ItemProperty $p NoModify 1 -Type DWord;Set-ItemProperty $p NoRepair 1 -Type DWord;";
  }

  // The scripts PowerShell was given, checked to arrive whole through the Windows command line.
  std::vector<std::string> betikler() {
    std::vector<std::string> s;
    for (const auto& o : olaylari("surecBaslat")) {
      // Other programs, such as the cmd start of kaldir, take their text by other rules and are
      // left to their own test.
      if (o["program"] != "powershell") continue;
      std::vector<std::string> a = o["argumanlar"];
      // The last argument is the script itself; it is left out of this comparison and returned to
      // the caller.
      EXPECT_THAT(std::vector<std::string>(a.begin(), a.end() - 1),
                  ElementsAre("-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command"));
      // Reading the raw command line back must give the same list, so the quotes and backslashes
      // in a script survive the trip.
      EXPECT_EQ(argvOku(o.value("komutSatiri", "")), a);
      EXPECT_TRUE(o["gizli"]);
      EXPECT_TRUE(o["bekle"]);
      s.push_back(a.back());
    }
    return s;
  }

  std::vector<std::string> dosyaOlaylari() {
    std::vector<std::string> s;
    // Reduces the log to one line per event, in order, so that tests can compare whole sequences.
    // Icon writes are left out; other events, such as setting a variable or showing a message, are
    // not listed either.
    for (const auto& o : olaylar) {
      std::string ad = o.value("olay", "");
      if (ad == "klasorOlustur" || ad == "dosyaOku" || ad == "dosyaSil" || ad == "klasorSilTumu")
        s.push_back(ad + " " + o["yol"].get<std::string>());
      else if (ad == "dosyaYaz" && !o["yol"].get<std::string>().starts_with(kurulum + "/simge/"))
        s.push_back(ad + " " + o["yol"].get<std::string>());
      else if (ad == "yenidenAdlandir")
        s.push_back(ad + " " + o["eski"].get<std::string>() + " > " + o["yeni"].get<std::string>());
      else if (ad == "dosyaKipi")
        s.push_back(ad + " " + o["kaynak"].get<std::string>() + " > " + o["hedef"].get<std::string>());
      else if (ad == "surecBaslat")
        s.push_back(ad + " " + o["program"].get<std::string>());
    }
    return s;
  }

  // Maps an event name to the error text it is answered with, for as long as the entry stays.
  std::map<std::string, std::string> hatalar;
  // By default a started process ends with exit code 0; nothing is really run.
  std::function<json(const json&)> surec = [](const json&) { return json{{"cikisKodu", 0}}; };
  std::string kurulum, t, baslat, masaustu;
};

TEST_F(Kurulum, KurSirasiKisayollarVeKayit) {
  fs::create_directories(kurulum);
  // An older executable is in place, so the run below has something to replace.
  std::ofstream(t) << "eski";
  auto s = kur({"zedefter", "zenira"});
  EXPECT_EQ(s.yol, t);
  EXPECT_EQ(s.hata, "");
  // The new program is written beside the old one as ".yeni" and given its mode before the old one
  // is deleted and the name taken over. A failure while writing therefore leaves the installed
  // program untouched. Of the two PowerShell starts, the first makes the shortcuts and the second
  // the uninstall entry.
  EXPECT_THAT(
      dosyaOlaylari(),
      ElementsAre("klasorOlustur " + kurulum + "/simge", "dosyaOku " + exe, "dosyaYaz " + t + ".yeni",
                  "dosyaKipi " + exe + " > " + t + ".yeni", "dosyaSil " + t, "yenidenAdlandir " + t + ".yeni > " + t,
                  "klasorOlustur " + baslat, "surecBaslat powershell", "surecBaslat powershell"));
  auto b = betikler();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0], kisayolBetigi({"zedefter", "zenira"}));
  // Spelled out without the helper: the desktop file takes the application's Ad, while the
  // argument carries its key.
  EXPECT_NE(b[0].find("CreateShortcut('" + masaustu + "/ZENİRA Yönetim.lnk');$k.TargetPath='" + t +
                      "';$k.Arguments='--uygulama zenira'"),
            std::string::npos);
  EXPECT_EQ(b[1], kayitBetigi());

  // The copy replaced the old executable, and starts as the original does; every icon of the set is in place.
  std::ifstream f(t, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "MZ program");
  EXPECT_EQ(fs::status(t).permissions(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_FALSE(fs::exists(t + ".yeni"));
  std::vector<std::string> icolar;
  // The expected files come from the embedded set itself, so the contents are compared with their
  // source; the count guards against an empty list passing unnoticed.
  for (auto ad : gomulu::liste("simge"))
    if (ad.ends_with(".ico")) icolar.emplace_back(ad);
  EXPECT_EQ(icolar.size(), 13u);
  for (const auto& ad : icolar) {
    std::ifstream i(kurulum + "/simge/" + ad, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(i), {}), *gomulu::dosya("simge/" + ad)) << ad;
  }
  EXPECT_FALSE(fs::exists(kurulum + "/simge/zenira.png"));
}

// Microsoft's loader shipped beside a downloaded program goes with it into the installation.
TEST_F(Kurulum, YukleyiciProgramlaGider) {
  // The other tests have no such file and still expect success, so a missing loader is not an
  // error.
  std::ofstream((kok / "indir" / "WebView2Loader.dll").string(), std::ios::binary) << "MZ yukleyici";
  auto s = kur({});
  EXPECT_EQ(s.hata, "");
  std::ifstream f(kurulum + "/WebView2Loader.dll", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "MZ yukleyici");
  // The loader must leave no temporary name behind either.
  EXPECT_FALSE(fs::exists(kurulum + "/WebView2Loader.dll.yeni"));
}

TEST_F(Kurulum, SecimdekiBilinmeyenVeTekrarlananAnahtar) {
  // "zeraf" is a program and "ZEDEFTER" differs in case, so both are dropped without an error. The
  // repeated "zedefter" is kept and yields its desktop shortcut twice, which only writes the same
  // file again.
  auto s = kur({"zeraf", "zedefter", "ZEDEFTER", "zedefter"});
  EXPECT_EQ(s.hata, "");
  EXPECT_EQ(betikler().at(0), kisayolBetigi({"zedefter", "zedefter"}));
  // No selection at all: the suite shortcuts and the Start-menu ones only.
  olaylar.clear();
  kur({});
  EXPECT_EQ(betikler().at(0), kisayolBetigi({}));
}

TEST_F(Kurulum, KesmeIsaretliProfil) {
  profilKur(kok / "O'Brien");
  EXPECT_EQ(kur({"zedefter"}).hata, "");
  auto b = betikler();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0], kisayolBetigi({"zedefter"}));
  // Written out by hand, with the apostrophe doubled once, because the helper used above shares q
  // with the code under test.
  EXPECT_NE(b[0].find("$k=$w.CreateShortcut('" + kok.string() +
                      "/O''Brien/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ZENİRA/ZEDEFTER.lnk');"),
            std::string::npos);
  EXPECT_NE(b[1].find("UninstallString '\"" + kok.string() +
                      "/O''Brien/AppData/Local/Programs/ZENIRA/ZENIRA.exe\" "
                      "--kaldir';"),
            std::string::npos);
}

TEST_F(Kurulum, KuruluKopyadanKopyaAtlanir) {
  fs::create_directories(kurulum);
  // Different content from the download's, standing for a program that is already installed.
  std::ofstream(t) << "kurulu";
  // Paths are compared without regard to letter case.
  exe = kurulum + "/zenira.EXE";
  auto s = kur({});
  EXPECT_EQ(s.yol, t);
  EXPECT_EQ(s.hata, "");
  // No read, write, delete or rename of the executable: replacing it would mean deleting the very
  // file that is running. Folders, icons, shortcuts and the uninstall entry are still renewed.
  EXPECT_THAT(dosyaOlaylari(), ElementsAre("klasorOlustur " + kurulum + "/simge", "klasorOlustur " + baslat,
                                           "surecBaslat powershell", "surecBaslat powershell"));
  EXPECT_TRUE(fs::exists(kurulum + "/simge/zedefter.ico"));
}

TEST_F(Kurulum, KopyaYapilamazsaYolYok) {
  struct D {
    std::string olay, hata;
    bool yeniKalir;
  };
  // The last field tells whether the ".yeni" file remains: steps that fail after the write leave
  // it behind, earlier ones have not made it yet.
  for (const auto& d : std::vector<D>{{"klasorOlustur", "mkdir: erişim engellendi", false},
                                      {"dosyaYaz", "open: disk dolu", false},
                                      {"dosyaKipi", "chmod: izin yok", true},
                                      {"yenidenAdlandir", "rename: dosya kullanımda", true}}) {
    // Starts each round without an installation, so a ".yeni" left by the round before cannot be
    // mistaken for this one's.
    fs::remove_all(kok / "ev" / "AppData");
    olaylar.clear();
    hatalar = {{d.olay, d.hata}};
    auto s = kur({"zedefter"});
    // An empty path means that no program was put in place. Once the copy stands, a later failure
    // reports the path and the error together.
    EXPECT_EQ(s.yol, "") << d.olay;
    EXPECT_EQ(s.hata, d.hata);
    EXPECT_EQ(fs::exists(t + ".yeni"), d.yeniKalir) << d.olay;
    // Neither shortcuts nor an uninstall entry may point to a program that was not installed.
    EXPECT_TRUE(olaylari("surecBaslat").empty()) << d.olay;
    EXPECT_TRUE(olaylari("klasorOlustur").size() == 1) << "nothing after the failure: " << d.olay;
  }
  // The running executable cannot be read.
  hatalar.clear();
  // Here the real read fails rather than a scripted answer, so only the path within the message is
  // checked, not its system-dependent wording.
  exe = (kok / "indir" / "yok.exe").string();
  auto s = kur({});
  EXPECT_EQ(s.yol, "");
  EXPECT_NE(s.hata.find(exe), std::string::npos) << s.hata;
}

TEST_F(Kurulum, KisayolBetigiBasarisiz) {
  struct D {
    json yanit;
    std::string hata;
  };
  // The second code does not fit a signed int and arrives as -1073741510; the message must show it
  // unsigned, as 3221225786. The third row is a process that could not be started at all.
  for (const auto& d : std::vector<D>{
           {{{"cikisKodu", 1}}, "kısayollar oluşturulamadı: exit status 1"},
           {{{"cikisKodu", static_cast<int>(0xC000013Au)}}, "kısayollar oluşturulamadı: exit status 3221225786"},
           {{{"hata", "exec: \"powershell\": executable file not found in %PATH%"}},
            "kısayollar oluşturulamadı: exec: \"powershell\": executable file not found "
            "in %PATH%"}}) {
    olaylar.clear();
    surec = [&](const json&) { return d.yanit; };
    auto s = kur({});
    EXPECT_EQ(s.yol, t);
    EXPECT_EQ(s.hata, d.hata);
    // A failed shortcut script ends the run before the uninstall entry, so only one script was
    // given.
    EXPECT_EQ(betikler().size(), 1u) << "no uninstall entry";
    EXPECT_TRUE(fs::exists(t)) << "what was placed stays";
  }
}

TEST_F(Kurulum, KayitBetigiBasarisizsaYineKurulu) {
  int n = 0;
  // Counts the starts: the first, for the shortcuts, succeeds and the second, for the uninstall
  // entry, fails. That failure is not reported, as the program is usable without the entry.
  surec = [&](const json&) { return ++n == 2 ? json{{"cikisKodu", 1}} : json{{"cikisKodu", 0}}; };
  auto s = kur({});
  EXPECT_EQ(s.yol, t);
  EXPECT_EQ(s.hata, "");
}

TEST_F(Kurulum, Kaldir) {
  fs::create_directories(baslat);
  std::ofstream(baslat + "/ZEDEFTER.lnk") << "x";
  std::ofstream(baslat + "/ZETEZGAH Kasa.lnk") << "x";  // a single-app variant's, in the same folder
  std::ofstream(masaustu + "/ZEDEFTER.lnk") << "x";
  std::ofstream(masaustu + "/ZENİRA Masaüstü.lnk") << "x";
  // A file of the user's own on the desktop, which has to survive.
  std::ofstream(masaustu + "/Notlar.txt") << "benim";
  // Application data lies in a folder beside Programs, not within the installed one, and must be
  // kept.
  fs::create_directories(ortam["LOCALAPPDATA"] + "/ZENIRA/Veri");
  std::ofstream(ortam["LOCALAPPDATA"] + "/ZENIRA/Veri/urunler.json") << "[]";

  kaldir();

  std::vector<std::string> silinen;
  // Deletion is attempted for all web applications by name, without first asking whether the
  // shortcut exists; here only two of these files do.
  for (const auto& u : katalog::uygulamalar)
    silinen.push_back("dosyaSil " + masaustu + "/" + std::string(u.Ad) + ".lnk");
  silinen.push_back("dosyaSil " + masaustu + "/ZENİRA Masaüstü.lnk");
  std::vector<std::string> beklenen = {"klasorSilTumu " + baslat};
  beklenen.insert(beklenen.end(), silinen.begin(), silinen.end());
  beklenen.push_back("surecBaslat powershell");
  beklenen.push_back("surecBaslat cmd");
  EXPECT_THAT(dosyaOlaylari(), ElementsAreArray(beklenen));
  EXPECT_THAT(betikler(),
              ElementsAre("Remove-Item "
                          "'HKCU:\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZENIRA-Dirazidu'"
                          " -Recurse -Force -ErrorAction SilentlyContinue"));
  // The second start removes the installed folder. It tries up to 600 times, with ping giving a
  // pause of about a second between tries, and leaves the loop as soon as the folder is gone, so
  // files still held for a while do not defeat it.
  auto cmd = olaylari("surecBaslat").at(1);
  // The folder reaches the interpreter through its environment, never inside the text
  // (a %name% in a path would be expanded), and the interpreter works from the
  // temporary folder: from the installed one, it would hold what it removes.
  EXPECT_EQ(cmd["komutSatiri"],
            "/D /C for /L %i in (1,1,600) do (ping -n 2 127.0.0.1 >nul & rmdir /S /Q \"%ZENIRA_KALDIRILACAK%\" 2>nul & "
            "if not exist \"%ZENIRA_KALDIRILACAK%\" exit /b 0)");
  EXPECT_EQ(cmd["calismaKlasoru"], betik->geciciKlasor());
  auto degisken = olaylari("ortamAyarla");
  ASSERT_FALSE(degisken.empty());
  // The variable has to be set before cmd starts, because a child process receives its environment
  // at the start.
  EXPECT_EQ(degisken.back()["ad"], "ZENIRA_KALDIRILACAK");
  EXPECT_EQ(degisken.back()["deger"], kurulum);
  EXPECT_EQ(cmd["gizli"], true);
  // Not waited for: the removal can only finish after this process has let go of its files, so
  // waiting would hold both up.
  EXPECT_EQ(cmd["bekle"], false);
  auto m = olaylari("mesajKutusu");
  ASSERT_EQ(m.size(), 1u);
  // The folder removal starts only once the message is closed: until then this
  // process (the installed copy, when Apps & features started it) holds its files.
  size_t kutu = 0, silme = 0;
  // Both positions begin at 0, so if the cmd start were missing, silme would stay 0 and the
  // comparison below would fail.
  for (size_t i = 0; i < olaylar.size(); ++i) {
    if (olaylar[i]["olay"] == "mesajKutusu") kutu = i;
    if (olaylar[i]["olay"] == "surecBaslat" && olaylar[i]["program"] == "cmd") silme = i;
  }
  EXPECT_LT(kutu, silme);
  EXPECT_EQ(m[0]["baslik"], "ZENİRA Masaüstü");
  EXPECT_EQ(m[0]["metin"],
            "ZENİRA Masaüstü kaldırıldı. Uygulama verileriniz sunucuda durur; yeniden kurduğunuzda kaldığınız yerden "
            "devam edersiniz.");
  EXPECT_EQ(m[0]["bayrak"], 0x40);

  // Only the shortcuts are checked on disk; the installed folder is left to cmd, which is answered
  // here but not run.
  EXPECT_FALSE(fs::exists(baslat));
  EXPECT_FALSE(fs::exists(masaustu + "/ZEDEFTER.lnk"));
  EXPECT_FALSE(fs::exists(masaustu + "/ZENİRA Masaüstü.lnk"));
  EXPECT_TRUE(fs::exists(masaustu + "/Notlar.txt"));
  EXPECT_TRUE(fs::exists(ortam["LOCALAPPDATA"] + "/ZENIRA/Veri/urunler.json"));
}

TEST_F(Kurulum, KaldirHicbirAdimiBeklemez) {
  // File removals and process starts all fail at once, yet kaldir must still try the remaining
  // steps.
  hatalar = {{"klasorSilTumu", "erişim engellendi"}, {"dosyaSil", "erişim engellendi"}};
  surec = [](const json&) { return json{{"hata", "başlatılamadı"}}; };
  kaldir();
  // Eleven web applications and the suite's own shortcut make 12 attempts, although the first
  // already fails.
  EXPECT_EQ(olaylari("dosyaSil").size(), 12u);
  EXPECT_EQ(olaylari("surecBaslat").size(), 2u);
  EXPECT_EQ(olaylari("mesajKutusu").size(), 1u);
}

}  // namespace
