/*
 * Drives tekilCalis and tekilKur against a scripted Windows profile and checks the files they
 * leave, the platform events they cause and the texts they show. The fixture puts a small
 * stand-alone executable in a download folder and answers events through `yanitla`, which reads
 * `cevap` and `surec` when an event arrives, so a test sets them before the call. Results are read
 * back from the recorded events, and a test that indexes events after a second run clears
 * `olaylar` first. No test queues message loop commands, so an opened window is closed at its
 * first wait and tekilCalis can return.
 */
#include "install/tekil.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "install/kurulum.h"
#include "sahne.h"
#include "temel/gomulu.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Compared word for word, line breaks and bullets included, so a change to the question's wording
// must be made here too.
const std::string SORU_SONU =
    "\n\nProgram bu bilgisayara kurulsun mu?\n\n• Başlat menüsü › ZENİRA klasörüne ve masaüstüne kısayol eklenir\n"
    "• Yönetici izni gerekmez\n• Denetim Masası › Programlar'dan kaldırılabilir\n\nHayır derseniz program "
    "kurulmadan bir kez açılır.";

// A Windows-like profile in a temporary folder; the running copy lies in a download
// folder. Message boxes answer `cevap`; process starts answer `surec`.
class Tekil : public ProfilliSahne {
 protected:
  Tekil() : ProfilliSahne("tekil") {}
  // The base set-up has to run first: it creates `kok`, from which the paths below are built, and
  // installs the scripted platform.
  void SetUp() override {
    ProfilliSahne::SetUp();
    ev = (kok / "ev").string();
    yerel = ev + "/AppData/Local";
    // This map stands in for the process environment: a variable that is not in it is answered
    // with null.
    ortam = {{"LOCALAPPDATA", yerel}, {"APPDATA", ev + "/AppData/Roaming"}};
    fs::create_directories(ev + "/Desktop");
    fs::create_directories(kok / "indir");
    exe = (kok / "indir" / "kurulum.exe").string();
    // The content is a marker: the installation test looks for the same bytes in the installed
    // copy.
    std::ofstream(exe, std::ios::binary) << "MZ tekil";
    baslat = ev + "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ZENİRA";
    // Setting `yanitla` replaces the base class's default answers, which is why the runtime
    // version is answered again here. Profile queries go first, since profilYaniti returns nothing
    // for other events and lets them fall through.
    yanitla = [this](const json& o, betikli::Tur) -> json {
      std::string ad = o["olay"];
      if (auto y = profilYaniti(o)) return *y;
      if (ad == "calismaZamaniSurumu") return {{"surum", "131.0.2903.112"}};
      // The choice in `cevap` reaches just the box with flags 0x24, the installation question;
      // other boxes get 1.
      if (ad == "mesajKutusu") return {{"sonuc", o["bayrak"] == 0x24 ? cevap : 1}};
      if (ad == "surecBaslat") return surec(o);
      return json::object();
    };
  }

  std::vector<json> surecler(const std::string& program) {
    std::vector<json> s;
    for (auto& o : olaylari("surecBaslat"))
      if (o["program"] == program) s.push_back(o);
    return s;
  }
  // The script text is the last argument of each PowerShell start, so the list holds scripts in
  // the order they were run.
  std::vector<std::string> betikler() {
    std::vector<std::string> s;
    for (auto& o : surecler("powershell")) s.push_back(o["argumanlar"].back());
    return s;
  }
  // Title and text are joined with " | " so that one string comparison covers both.
  std::vector<std::string> kutular() {
    std::vector<std::string> s;
    for (auto& o : olaylari("mesajKutusu"))
      s.push_back(o["baslik"].get<std::string>() + " | " + o["metin"].get<std::string>());
    return s;
  }

  std::string yerel, baslat;
  // A test that leaves this alone takes the path without installation.
  int cevap = platform::IDNO;
  std::function<json(const json&)> surec = [](const json&) { return json{{"cikisKodu", 0}}; };
};

// Keys are matched by exact letter case: "ZERAF" is refused here, while "zeraf" is accepted in the
// tests below.
TEST_F(Tekil, SuiteVeBilinmeyenAnahtar) {
  for (std::string_view anahtar : {"", "yok", "ZERAF"})
    for (auto tokenlar : std::vector<std::vector<std::string>>{{}, {"--kaldir"}, {"--uygulama", "zedefter"}}) {
      EXPECT_FALSE(tekilCalis(tokenlar, anahtar)) << anahtar;
    }
  // The test program itself is the suite build.
  EXPECT_FALSE(tekilCalis({"--kaldir"}));
  // Not even an environment query is recorded, so the refusal comes before any contact with the
  // platform.
  EXPECT_TRUE(olaylar.empty());
}

// Names, files and both scripts of the installation, for a local program, a web
// application with a long name and one without.
TEST_F(Tekil, KurAdlarDosyalarBetikler) {
  // The display name `ad` and the file name `dosya` are separate: "ZETEZGAH Kasa" names the
  // shortcuts, yet its executable is ZETEZGAH.exe.
  struct D {
    std::string anahtar, ad, dosya, adres;
  };
  for (const auto& d : std::vector<D>{{"zeraf", "ZERAF", "ZERAF.exe", ""},
                                      {"zetezgah", "ZETEZGAH Kasa", "ZETEZGAH.exe", "https://zetezgah.zenira.com.tr/"},
                                      {"zedefter", "ZEDEFTER", "ZEDEFTER.exe", "https://zedefter.zenira.com.tr/"}}) {
    olaylar.clear();
    const uygulama& satir = *tekilSatir(d.anahtar);
    const std::string klasor = yerel + "/Programs/ZENIRA-" + d.anahtar;
    const std::string e = klasor + "/" + d.dosya;
    const std::string simge = klasor + "/" + d.anahtar + ".ico";
    auto s = tekilKur(satir);
    EXPECT_EQ(s.yol, e);
    EXPECT_EQ(s.hata, "");
    EXPECT_EQ(olaylari("klasorOlustur").at(0)["yol"], klasor);
    EXPECT_EQ(olaylari("klasorOlustur").at(1)["yol"], baslat);
    std::ifstream f(e, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "MZ tekil");
    std::ifstream i(simge, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(i), {}), *gomulu::dosya("simge/" + d.anahtar + ".ico"));

    const std::string aciklama(satir.Aciklama);
    // Builds the expected script part for one shortcut. It is used twice in a single script, for
    // the Start menu and then the desktop, so one PowerShell process makes both.
    auto bir = [&](const std::string& lnk) {
      return "$k=$w.CreateShortcut('" + lnk + "');$k.TargetPath='" + e + "';$k.Arguments='';$k.IconLocation='" + simge +
             ",0';$k.Description='" + aciklama + "';$k.WorkingDirectory='" + klasor + "';$k.Save();";
    };
    // Exactly two scripts, in this order: the shortcuts, then the uninstall entry. The uninstall
    // command keeps double quotes around the path, so a profile path with spaces still splits
    // correctly from --kaldir.
    EXPECT_THAT(betikler(),
                ElementsAre("$ErrorActionPreference='Stop';$w=New-Object -ComObject WScript.Shell;" +
                                bir(baslat + "/" + d.ad + ".lnk") + bir(ev + "/Desktop/" + d.ad + ".lnk"),
                            "$p='HKCU:\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZENIRA-" + d.anahtar +
                                "';New-Item -Path $p -Force|Out-Null;Set-ItemProperty $p DisplayName '" + d.ad +
                                "';Set-ItemProperty $p DisplayVersion '1.1.0';Set-ItemProperty $p Publisher "
                                "'ZENİRA';Set-ItemProperty $p DisplayIcon '" +
                                simge + "';Set-ItemProperty $p UninstallString '\"" + e +
                                "\" --kaldir';Set-ItemProperty $p URLInfoAbout '" + d.adres +
                                "';Set-ItemProperty $p NoModify 1 -Type DWord;Set-ItemProperty $p NoRepair 1 -Type "
                                "DWord;"))
        << d.anahtar;
  }
}

TEST_F(Tekil, KurHatalari) {
  const uygulama& satir = *tekilSatir("zetezgah");
  const std::string e = yerel + "/Programs/ZENIRA-zetezgah/ZETEZGAH.exe";
  // The shortcut script's error comes back as it is, with the copy in place.
  surec = [](const json&) { return json{{"cikisKodu", 1}}; };
  auto s = tekilKur(satir);
  // A path together with an error means the copy was made but a later step failed.
  EXPECT_EQ(s.yol, e);
  EXPECT_EQ(s.hata, "exit status 1");
  // The failed shortcut script ends the installation, so the uninstall entry is not attempted.
  EXPECT_EQ(betikler().size(), 1u);
  // The running copy cannot be read: no path.
  exe = (kok / "indir" / "yok.exe").string();
  s = tekilKur(satir);
  // The path is empty even though the first call had already installed a copy: it reports this
  // call's result.
  EXPECT_EQ(s.yol, "");
  EXPECT_NE(s.hata.find("yok.exe"), std::string::npos);
}

TEST_F(Tekil, EvetKurarMesajVerirKuruluKopyayiAcar) {
  cevap = platform::IDYES;
  EXPECT_TRUE(tekilCalis({}, "zetezgah"));
  const std::string e = yerel + "/Programs/ZENIRA-zetezgah/ZETEZGAH.exe";
  auto soru = olaylari("mesajKutusu").at(0);
  EXPECT_EQ(soru["bayrak"], 0x24);
  EXPECT_THAT(kutular(),
              ElementsAre("ZETEZGAH Kasa Kurulum | ZETEZGAH Kasa — Mağaza ve restoran satış noktası" + SORU_SONU,
                          "ZETEZGAH Kasa | ZETEZGAH Kasa kuruldu. Masaüstündeki ve Başlat menüsündeki "
                          "kısayoldan açabilirsiniz.\n\nŞimdi açılıyor…"));
  EXPECT_EQ(olaylari("mesajKutusu").at(1)["bayrak"], 0x40);
  auto ac = surecler(e);
  ASSERT_EQ(ac.size(), 1u);
  // The installed copy is started without arguments and not waited for, so this process can end
  // while it runs.
  EXPECT_EQ(ac[0]["argumanlar"], json::array());
  EXPECT_EQ(ac[0]["gizli"], false);
  EXPECT_EQ(ac[0]["bekle"], false);
  // This process ends: no identity, no window.
  EXPECT_TRUE(olaylari("uygulamaKimligi").empty());
  EXPECT_TRUE(olaylari("pencereOlustur").empty());
}

TEST_F(Tekil, BasarisizKurulumdaProgramYineAcilir) {
  cevap = platform::IDYES;
  surec = [](const json& o) {
    return o["program"] == "powershell" ? json{{"hata", "exec: powershell: not found"}} : json{{"cikisKodu", 0}};
  };
  // The --uygulama argument names another program but has no effect: the key "zetezgah" decides
  // what is installed and opened.
  EXPECT_TRUE(tekilCalis({"--uygulama", "zedefter"}, "zetezgah"));
  EXPECT_EQ(kutular().at(1),
            "ZETEZGAH Kasa | Kurulum tamamlanamadı: exec: powershell: not found\n\nProgram kurulmadan açılacak.");
  // The copy was already in place when the script failed, yet it is not started; the window opens
  // in this process instead.
  EXPECT_TRUE(surecler(yerel + "/Programs/ZENIRA-zetezgah/ZETEZGAH.exe").empty());
  EXPECT_EQ(olaylari("uygulamaKimligi").at(0)["kimlik"], "ZENIRA.zetezgah");
  auto p = olaylari("pencereOlustur");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0]["baslik"], "ZETEZGAH Kasa");
  EXPECT_EQ(olaylari("gezin").at(0)["adres"], "https://zetezgah.zenira.com.tr/");
}

TEST_F(Tekil, HayirKurmadanAcar) {
  EXPECT_TRUE(tekilCalis({}, "zeraf"));
  EXPECT_EQ(kutular().size(), 1u);
  // "ZERAF Kurulum | " is 5 + 1 + 7 + 3 = 16 characters, so this checks the title and separator
  // without the description.
  EXPECT_EQ(kutular()[0].substr(0, 16), "ZERAF Kurulum | ");
  EXPECT_FALSE(fs::exists(yerel + "/Programs/ZENIRA-zeraf"));
  EXPECT_TRUE(olaylari("surecBaslat").empty());
  EXPECT_EQ(olaylari("uygulamaKimligi").at(0)["kimlik"], "ZENIRA.zeraf");
}

TEST_F(Tekil, KuruluykenSorulmaz) {
  const std::string klasor = yerel + "/Programs/ZENIRA-zedefter";
  // Started from its own folder (letter case aside), or with the installed copy present.
  exe = yerel + "/PROGRAMS/zenira-ZEDEFTER/indirilen.exe";
  // No file or folder exists at this path, and the file name is not ZEDEFTER.exe either: the
  // folder's name in the path is enough to count as installed.
  EXPECT_TRUE(tekilCalis({}, "zedefter"));
  EXPECT_TRUE(olaylari("mesajKutusu").empty());
  EXPECT_EQ(olaylari("pencereOlustur").at(0)["baslik"], "ZEDEFTER");

  olaylar.clear();
  exe = (kok / "indir" / "kurulum.exe").string();
  fs::create_directories(klasor);
  std::ofstream(klasor + "/ZEDEFTER.exe") << "MZ";
  // The installed file holds just "MZ", unlike the running copy, so its presence counts and not
  // its content.
  EXPECT_TRUE(tekilCalis({}, "zedefter"));
  EXPECT_TRUE(olaylari("mesajKutusu").empty());
  EXPECT_EQ(olaylari("uygulamaKimligi").at(0)["kimlik"], "ZENIRA.zedefter");
  EXPECT_EQ(olaylari("pencereOlustur").size(), 1u);
}

TEST_F(Tekil, KaldirBaskaKisayollarKalirsaKlasorKalir) {
  const std::string klasor = yerel + "/Programs/ZENIRA-zetezgah";
  // The round without a foreign shortcut comes first, because the one written in the second round
  // stays in the folder and would spoil a later round.
  for (bool baskasiVar : {false, true}) {
    olaylar.clear();
    // Needed in the second round as well, since the first one ends with this folder removed.
    fs::create_directories(baslat);
    std::ofstream(baslat + "/ZETEZGAH Kasa.lnk") << "x";
    std::ofstream(ev + "/Desktop/ZETEZGAH Kasa.lnk") << "x";
    if (baskasiVar) std::ofstream(baslat + "/ZENİRA Masaüstü.lnk") << "x";

    // The switch is recognised in capitals too, and after other arguments.
    EXPECT_TRUE(tekilCalis({"--uygulama", "zedefter", "--KALDIR"}, "zetezgah"));

    EXPECT_EQ(olaylari("dosyaSil").at(0)["yol"], baslat + "/ZETEZGAH Kasa.lnk");
    EXPECT_EQ(olaylari("dosyaSil").at(1)["yol"], ev + "/Desktop/ZETEZGAH Kasa.lnk");
    // Listing comes after the deletions in the expected result: the program's own shortcut must be
    // gone before the folder can be found empty.
    EXPECT_EQ(olaylari("klasorListele").at(0)["yol"], baslat);
    EXPECT_EQ(olaylari("klasorSilTumu").size(), baskasiVar ? 0u : 1u);
    EXPECT_EQ(fs::exists(baslat), baskasiVar);
    EXPECT_FALSE(fs::exists(ev + "/Desktop/ZETEZGAH Kasa.lnk"));
    EXPECT_THAT(betikler(), ElementsAre("Remove-Item "
                                        "'HKCU:\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZENIRA-"
                                        "zetezgah' -Recurse -Force -ErrorAction SilentlyContinue"));
    auto cmd = surecler("cmd");
    ASSERT_EQ(cmd.size(), 1u);
    // A running executable cannot be deleted on Windows, so a separate cmd retries. Each round
    // pauses about a second through ping, tries rmdir and exits once the folder is gone; 600
    // rounds give up after roughly ten minutes.
    EXPECT_EQ(cmd[0]["komutSatiri"],
              "/D /C for /L %i in (1,1,600) do (ping -n 2 127.0.0.1 >nul & rmdir /S /Q \"%ZENIRA_KALDIRILACAK%\" 2>nul "
              "& if not exist \"%ZENIRA_KALDIRILACAK%\" exit /b 0)");
    // The folder travels to cmd in an environment variable, which keeps the path out of the
    // command line text.
    EXPECT_EQ(olaylari("ortamAyarla").back()["deger"], klasor);
    EXPECT_EQ(cmd[0]["gizli"], true);
    EXPECT_EQ(cmd[0]["bekle"], false);
    EXPECT_THAT(kutular(), ElementsAre("ZETEZGAH Kasa | ZETEZGAH Kasa bu bilgisayardan kaldırıldı. Verileriniz "
                                       "sunucuda durur; yeniden kurduğunuzda kaldığınız yerden devam edersiniz."));
    // The folder goes after the message: until it is closed this process holds its executable.
    size_t kutu = 0, silme = 0;
    for (size_t i = 0; i < olaylar.size(); ++i) {
      if (olaylar[i]["olay"] == "mesajKutusu") kutu = i;
      if (olaylar[i]["olay"] == "surecBaslat" && olaylar[i]["program"] == "cmd") silme = i;
    }
    // Both indexes start at 0, so a missing cmd start would fail here as well.
    EXPECT_LT(kutu, silme);
    EXPECT_TRUE(olaylari("pencereOlustur").empty());
  }
}

}  // namespace
