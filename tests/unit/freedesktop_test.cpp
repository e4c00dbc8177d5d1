// Installation on a Linux desktop: the places, the menu entries and their icons, the
// single-app variant's words, and a removal that takes away exactly what was made.
#include "install/freedesktop.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/klasor.h"
#include "install/kurulum.h"
#include "install/tekil.h"
#include "sahne.h"
#include "temel/gomulu.h"
#include "temel/ico.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Every file under a folder, relative to it.
std::set<std::string> dosyalar(const fs::path& kok) {
  std::set<std::string> s;
  // The iterator throws on a missing folder, so that case gives an empty set. Folders themselves
  // are not listed either, so an empty result does not prove a folder is gone; tests that care ask
  // fs::exists.
  if (!fs::exists(kok)) return s;
  for (const auto& e : fs::recursive_directory_iterator(kok))
    if (!e.is_directory()) s.insert(fs::relative(e.path(), kok).string());
  return s;
}

// In the order the pictures lie in the icon files: the installation test compares the two lists
// index by index.
const std::vector<int> BOYLAR = {16, 24, 32, 48, 64, 128, 256};

// A Linux home whose name needs every kind of quoting in an Exec line; the running
// program lies in a build folder.
class Linux : public ProfilliSahne {
 protected:
  Linux() : ProfilliSahne("linux") {}
  void SetUp() override {
    ProfilliSahne::SetUp();
    // On disk the name holds an apostrophe, a dollar sign, backquotes, a percent sign, one
    // backslash, double quotes and spaces. The expected Exec line further down is written out by
    // hand from it, so a change here needs the same change there.
    ev = (kok / "ev Ayşe'nin $HOME `x` %u \\ \"t\"").string();
    // The desktop folder exists from the start; tests of a home without one remove it first.
    fs::create_directories(fs::path(ev) / "Desktop");
    fs::create_directories(kok / "derleme");
    exe = (kok / "derleme" / "zenira").string();
    std::ofstream(exe, std::ios::binary) << "ELF program";
    // Mode 0750, which the installed program and the desktop launchers are compared with. A copy
    // that merely turned on the usual execute bits, 0755, would not match.
    fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    yanitla = [this](const json& o, betikli::Tur) -> json {
      std::string ad = o["olay"];
      if (auto y = profilYaniti(o)) return *y;
      if (ad == "masaustuKurallari") return {{"kurallar", "freedesktop"}};
      if (ad == "calismaZamaniSurumu") return {{"surum", "2.50.6"}};
      // A box with flags 0x24 is the question and gets the answer the test chose; other boxes get
      // 1.
      if (ad == "mesajKutusu") return {{"sonuc", o["bayrak"] == 0x24 ? cevap : 1}};
      if (ad == "surecBaslat") return json::object();
      return json::object();
    };
    paylasim = fs::path(ev) / ".local" / "share";
    program = ev + "/.local/lib/zenira/zenira";
  }

  // Title and text of the message boxes in the order they were shown, joined so that one
  // ElementsAre checks number, order and words.
  std::vector<std::string> kutular() {
    std::vector<std::string> s;
    for (auto& o : olaylari("mesajKutusu"))
      s.push_back(o["baslik"].get<std::string>() + " | " + o["metin"].get<std::string>());
    return s;
  }

  // The names the suite's installation writes: its own entry and one per application.
  static std::vector<std::pair<std::string, std::string>> suiteKimlikleri() {
    // The first of a pair names the embedded icon file, the second the entry and its pictures:
    // "zedefter" goes with "ZENIRA.Dirazidu.zedefter". The suite's own entry has no suffix.
    std::vector<std::pair<std::string, std::string>> s = {{"zenira", "ZENIRA.Dirazidu"}};
    for (const auto& u : katalog::uygulamalar)
      s.push_back({std::string(u.Anahtar), "ZENIRA.Dirazidu." + std::string(u.Anahtar)});
    return s;
  }

  fs::path paylasim;
  std::string program;
  // A test that wants the program installed through the question has to set IDYES before the call.
  int cevap = platform::IDNO;
};

TEST_F(Linux, Klasorler) {
  const uygulama& zeraf = *katalog::programBul("zeraf");
  EXPECT_EQ(klasor::kurulumKlasoru(), ev + "/.local/lib/zenira");
  EXPECT_EQ(klasor::kurulumDosyasi(), program);
  EXPECT_EQ(klasor::tekilKlasor(zeraf), ev + "/.local/lib/zenira-zeraf");
  EXPECT_EQ(klasor::tekilDosya(zeraf), "zenira-zeraf");
  EXPECT_EQ(klasor::menuKlasoru(), paylasim.string() + "/applications");
  EXPECT_EQ(klasor::simgeTemasi(), paylasim.string() + "/icons/hicolor");
  EXPECT_EQ(klasor::masaustu(), ev + "/Desktop");
  // The data folder stays where the program has always kept it.
  EXPECT_EQ(klasor::veriKlasoru(), ev + "/AppData/Local/ZENIRA/Veri");
  // XDG_DATA_HOME counts only as an absolute path.
  ortam["XDG_DATA_HOME"] = "/veri/paylasim/";
  // The trailing slash of the variable must not be doubled in the result.
  EXPECT_EQ(klasor::menuKlasoru(), "/veri/paylasim/applications");
  ortam["XDG_DATA_HOME"] = "goreli/paylasim";
  // A relative value is ignored altogether, not resolved against the current folder: the default
  // under the home returns.
  EXPECT_EQ(klasor::menuKlasoru(), paylasim.string() + "/applications");
  // Set but empty counts the same as not set.
  ortam["XDG_DATA_HOME"] = "";
  EXPECT_EQ(klasor::simgeTemasi(), paylasim.string() + "/icons/hicolor");
}

TEST_F(Linux, ExecVeMetinKacislari) {
  // The raw argument and its form in an Exec line. Quoting and the percent sign are separate
  // matters: "%u" is doubled to "%%u" without quotes, since a single percent starts a field code,
  // while "a b%" needs both. An empty argument must become a pair of quotes or it would vanish
  // from the command line.
  struct D {
    std::string girdi, arguman;
  };
  for (const auto& d : std::vector<D>{
           {"--uygulama", "--uygulama"},
           {"/home/a/.local/lib/zenira/zenira", "/home/a/.local/lib/zenira/zenira"},
           {"", "\"\""},
           {"/home/a b", "\"/home/a b\""},
           {"a'b", "\"a'b\""},
           {"a\"b$c`d\\e", "\"a\\\"b\\$c\\`d\\\\e\""},
           {"%u", "%%u"},
           {"a b%", "\"a b%%\""},
           {"x;y#z(1)", "\"x;y#z(1)\""},
       })
    EXPECT_EQ(freedesktop::execArgumani(d.girdi), d.arguman) << d.girdi;
  // A string value keeps to one line, so a line break, tab or carriage return is written as a
  // backslash and a letter, and the backslash itself is doubled.
  EXPECT_EQ(freedesktop::metinDegeri("a\\b\nc\td\re"), "a\\\\b\\nc\\td\\re");
  // Only a space at the start is written as \s; the spaces inside the next value stay as they are.
  EXPECT_EQ(freedesktop::metinDegeri(" baş"), "\\sbaş");
  EXPECT_EQ(freedesktop::metinDegeri("Ön muhasebe, stok"), "Ön muhasebe, stok");
}

// Runs the whole life of an installation in one home: a first install, a second one from the
// installed copy, then removal. The later steps compare with sets built in the first, so the order
// matters.
TEST_F(Linux, KurGirdilerSimgelerMasaustuVeKaldir) {
  // Files of others in the same folders, which neither step may touch.
  fs::create_directories(paylasim / "applications");
  std::ofstream(paylasim / "applications" / "baska.desktop") << "[Desktop Entry]\n";
  fs::create_directories(paylasim / "icons" / "hicolor" / "48x48" / "apps");
  std::ofstream(paylasim / "icons" / "hicolor" / "48x48" / "apps" / "baska.png") << "png";
  std::ofstream(fs::path(ev) / "Desktop" / "notlar.txt") << "not";

  // The name zedefter is given twice and must still lead to one launcher. No launcher is expected
  // for zeraf, though it is asked for.
  auto s = kur({"zedefter", "zenira", "zeraf", "zedefter"});
  EXPECT_EQ(s.yol, program);
  EXPECT_EQ(s.hata, "");
  EXPECT_TRUE(olaylari("surecBaslat").empty()) << "nothing of Windows is run";
  EXPECT_EQ(dosyaOku(program), "ELF program");
  EXPECT_EQ(fs::status(program).permissions(), fs::status(exe).permissions());

  // The sets begin with the foreign files, so comparing for equality shows at once that nothing is
  // missing, nothing extra was written and nothing of others was lost.
  std::set<std::string> menu = {"baska.desktop"}, simgeler = {"48x48/apps/baska.png"};
  for (const auto& [anahtar, kimlik] : suiteKimlikleri()) {
    menu.insert(kimlik + ".desktop");
    auto resimler = ico::pngResimleri(*gomulu::dosya("simge/" + anahtar + ".ico"));
    // Stops the test on a wrong count, because the loop below indexes the pictures by the position
    // of the size.
    ASSERT_EQ(resimler.size(), BOYLAR.size()) << anahtar;
    for (size_t i = 0; i < BOYLAR.size(); ++i) {
      std::string ad = std::to_string(BOYLAR[i]) + "x" + std::to_string(BOYLAR[i]) + "/apps/" + kimlik + ".png";
      simgeler.insert(ad);
      EXPECT_EQ(resimler[i].boy, BOYLAR[i]);
      // The theme gets the bytes of the picture inside the icon file unchanged, not a new encoding
      // of it.
      EXPECT_EQ(dosyaOku(paylasim / "icons" / "hicolor" / ad), std::string(resimler[i].png)) << ad;
    }
  }
  EXPECT_EQ(dosyalar(paylasim / "applications"), menu);
  EXPECT_EQ(dosyalar(paylasim / "icons" / "hicolor"), simgeler);
  // The suite's launcher and the chosen applications of the catalogue, executable.
  EXPECT_EQ(dosyalar(fs::path(ev) / "Desktop"),
            (std::set<std::string>{"notlar.txt", "ZENIRA.Dirazidu.desktop", "ZENIRA.Dirazidu.zedefter.desktop",
                                   "ZENIRA.Dirazidu.zenira.desktop"}));
  // Desktops commonly start a launcher lying on the desktop only when it is executable, so the
  // mode is checked as well as the text.
  EXPECT_EQ(fs::status(fs::path(ev) / "Desktop" / "ZENIRA.Dirazidu.zedefter.desktop").permissions(),
            fs::status(exe).permissions());
  EXPECT_EQ(dosyaOku(fs::path(ev) / "Desktop" / "ZENIRA.Dirazidu.zedefter.desktop"),
            dosyaOku(paylasim / "applications" / "ZENIRA.Dirazidu.zedefter.desktop"));

  // The program's path quoted as the Exec key wants it, everything else as a string value.
  const std::string exec = "\"" + kok.string() + "/ev Ayşe'nin \\\\$HOME \\\\`x\\\\` %%u \\\\\\\\ \\\\\"t\\\\\"" +
                           "/.local/lib/zenira/zenira\"";
  // TryExec and Path are plain string values: only the backslash is doubled. The Exec value above
  // passes two layers, first the quoting and then the string escape, so "$" becomes "\$" and then
  // "\\$", and the one backslash becomes two and then four. The percent sign is doubled once. The
  // scene's own folder is put in as it is, so its path must need no escaping.
  const std::string duz = kok.string() + "/ev Ayşe'nin $HOME `x` %u \\\\ \"t\"/.local/lib/zenira";
  // The whole file is compared, so the order of the keys counts too. An application's entry has no
  // removal action; within the suite only the main entry below carries one.
  EXPECT_EQ(dosyaOku(paylasim / "applications" / "ZENIRA.Dirazidu.zedefter.desktop"),
            "[Desktop Entry]\nType=Application\nVersion=1.4\nName=ZEDEFTER\nComment=Ön muhasebe, stok, e-Fatura ve "
            "kasa\nIcon=ZENIRA.Dirazidu.zedefter\nExec=" +
                exec + " --uygulama zedefter\nTryExec=" + duz + "/zenira\nPath=" + duz +
                "\nTerminal=false\nCategories=Office;\nStartupWMClass=ZENIRA.Dirazidu.zedefter\n");
  EXPECT_EQ(dosyaOku(paylasim / "applications" / "ZENIRA.Dirazidu.desktop"),
            "[Desktop Entry]\nType=Application\nVersion=1.4\nName=ZENİRA Masaüstü\nComment=ZENİRA ekosistem "
            "uygulamaları\nIcon=ZENIRA.Dirazidu\nExec=" +
                exec + "\nTryExec=" + duz + "/zenira\nPath=" + duz +
                "\nTerminal=false\nCategories=Office;\nStartupWMClass=ZENIRA.Dirazidu\nActions=kaldir;\n\n"
                "[Desktop Action kaldir]\nName=Kaldır\nExec=" +
                exec + " --kaldir\n");

  // Again from the installed copy itself: nothing is copied, everything is refreshed.
  exe = program;
  // Forgets the first installation's events, so that the check below sees only the second run.
  olaylar.clear();
  EXPECT_EQ(kur({}).hata, "");
  // A read of the program's file would mean it was being copied onto itself.
  for (const auto& o : olaylari("dosyaOku")) EXPECT_NE(o["yol"], program);
  EXPECT_EQ(dosyalar(paylasim / "applications"), menu);

  // Cleared again, so the single message expected at the end is the removal's.
  olaylar.clear();
  kaldir();
  EXPECT_TRUE(olaylari("surecBaslat").empty());
  EXPECT_EQ(dosyalar(paylasim / "applications"), std::set<std::string>{"baska.desktop"});
  EXPECT_EQ(dosyalar(paylasim / "icons" / "hicolor"), std::set<std::string>{"48x48/apps/baska.png"});
  EXPECT_EQ(dosyalar(fs::path(ev) / "Desktop"), std::set<std::string>{"notlar.txt"});
  EXPECT_FALSE(fs::exists(ev + "/.local/lib/zenira"));
  // The parent folder is shared with other software and has to stay even when it is left empty.
  EXPECT_TRUE(fs::exists(ev + "/.local/lib"));
  EXPECT_THAT(kutular(), ElementsAre("ZENİRA Masaüstü | ZENİRA Masaüstü kaldırıldı. Uygulama verileriniz sunucuda "
                                     "durur; yeniden kurduğunuzda kaldığınız yerden devam edersiniz."));
}

// Without a desktop folder no launcher is put anywhere and none is made; a file the
// user left in the program's folder keeps the folder after removal.
TEST_F(Linux, MasaustuYokVeKlasordeBaskaDosya) {
  fs::remove_all(fs::path(ev) / "Desktop");
  // A chosen application without a desktop to put it on is no error.
  EXPECT_EQ(kur({"zedefter"}).hata, "");
  EXPECT_FALSE(fs::exists(fs::path(ev) / "Desktop"));
  std::ofstream(ev + "/.local/lib/zenira/benim.txt") << "kalsın";
  // The program's name with ".yeni" counts as its own leftover, so removal takes it; the user's
  // file beside it is the only one to survive.
  std::ofstream(program + ".yeni") << "yarım kopya";
  kaldir();
  EXPECT_EQ(dosyalar(ev + "/.local/lib/zenira"), std::set<std::string>{"benim.txt"});
}

TEST_F(Linux, KurHatalari) {
  // The menu folder cannot be made: the program is in place, the user is told why.
  fs::create_directories(paylasim);
  // A plain file where the folder should be makes mkdir fail.
  std::ofstream(paylasim / "applications") << "bir dosya";
  auto s = kur({});
  // Path and error are both filled here: the program itself was installed and only the later step
  // failed, so a caller must not take an error to mean that nothing was installed.
  EXPECT_EQ(s.yol, program);
  EXPECT_THAT(s.hata, ::testing::StartsWith("kısayollar oluşturulamadı: mkdir " + paylasim.string() + "/applications"));
  EXPECT_TRUE(fs::exists(program));
  // The program's folder cannot be made: nothing else is tried.
  fs::remove(paylasim / "applications");
  fs::remove_all(ev + "/.local/lib");
  // The same trick one level higher, now against the program's folder. The whole folder had to be
  // removed first to make room for the file.
  std::ofstream(ev + "/.local/lib") << "bir dosya";
  olaylar.clear();
  s = kur({});
  // An empty path tells this failure from the one above.
  EXPECT_EQ(s.yol, "");
  EXPECT_THAT(s.hata, ::testing::StartsWith("mkdir " + ev + "/.local/lib/zenira"));
  // The blocking file was removed earlier, so a folder here could only come from the menu step
  // having run.
  EXPECT_FALSE(fs::exists(paylasim / "applications"));
}

TEST_F(Linux, TekilSoruKurVeKaldir) {
  const uygulama& zeraf = *katalog::programBul("zeraf");
  // Set before the call, because the question is asked inside tekilCalis.
  cevap = platform::IDYES;
  exe = (kok / "derleme" / "zenira-zeraf").string();
  // Contents of its own, so that the installed copy can be told from the suite's program.
  std::ofstream(exe, std::ios::binary) << "ELF zeraf";
  EXPECT_TRUE(tekilCalis({}, "zeraf"));
  const std::string e = ev + "/.local/lib/zenira-zeraf/zenira-zeraf";
  EXPECT_THAT(kutular(),
              ElementsAre("ZERAF Kurulum | ZERAF — Raf etiketi, barkod ve fiyat etiketi\n\nProgram bu bilgisayara "
                          "kurulsun mu?\n\n• Uygulama menüsüne ve masaüstüne kısayol eklenir\n• Yönetici izni "
                          "gerekmez\n• Uygulama menüsünde simgesine sağ tıklayıp Kaldır ile kaldırılabilir\n\nHayır "
                          "derseniz program kurulmadan bir kez açılır.",
                          "ZERAF | ZERAF kuruldu. Masaüstündeki ve uygulama menüsündeki kısayoldan "
                          "açabilirsiniz.\n\nŞimdi açılıyor…"));
  // The installed copy is started, with nothing of Windows.
  ASSERT_EQ(olaylari("surecBaslat").size(), 1u);
  EXPECT_EQ(olaylari("surecBaslat")[0]["program"], e);
  EXPECT_EQ(dosyaOku(e), "ELF zeraf");
  std::set<std::string> simgeler;
  // The single variant's names start with "ZENIRA.zeraf" and the suite's with "ZENIRA.Dirazidu",
  // which lets both be installed side by side and removed separately.
  for (int b : BOYLAR) simgeler.insert(std::to_string(b) + "x" + std::to_string(b) + "/apps/ZENIRA.zeraf.png");
  EXPECT_EQ(dosyalar(paylasim / "icons" / "hicolor"), simgeler);
  EXPECT_EQ(dosyalar(paylasim / "applications"), std::set<std::string>{"ZENIRA.zeraf.desktop"});
  EXPECT_EQ(dosyalar(fs::path(ev) / "Desktop"), std::set<std::string>{"ZENIRA.zeraf.desktop"});
  std::string girdi = dosyaOku(paylasim / "applications" / "ZENIRA.zeraf.desktop");
  // The leading line break and the run of neighbouring keys tie the match to whole lines in this
  // order.
  EXPECT_NE(girdi.find("\nName=ZERAF\nComment=Raf etiketi, barkod ve fiyat etiketi\nIcon=ZENIRA.zeraf\n"),
            std::string::npos);
  // The single application has no suite entry to remove it from, so its own entry carries the
  // removal action.
  EXPECT_NE(girdi.find("\nStartupWMClass=ZENIRA.zeraf\nActions=kaldir;\n"), std::string::npos);

  // Removal leaves the suite's entries alone.
  std::ofstream(paylasim / "applications" / "ZENIRA.Dirazidu.desktop") << "[Desktop Entry]\n";
  // Drops the question, the message and the start recorded during installation; what follows
  // belongs to the removal.
  olaylar.clear();
  tekilKaldir(zeraf);
  EXPECT_EQ(dosyalar(paylasim / "applications"), std::set<std::string>{"ZENIRA.Dirazidu.desktop"});
  EXPECT_TRUE(dosyalar(paylasim / "icons" / "hicolor").empty());
  EXPECT_TRUE(dosyalar(fs::path(ev) / "Desktop").empty());
  EXPECT_FALSE(fs::exists(ev + "/.local/lib/zenira-zeraf"));
  EXPECT_TRUE(olaylari("surecBaslat").empty());
  // A local program's documents are on this computer, a web application's on the server.
  EXPECT_THAT(kutular(), ElementsAre("ZERAF | ZERAF bu bilgisayardan kaldırıldı. Verileriniz bu bilgisayarda kalır; "
                                     "yeniden kurduğunuzda kaldığınız yerden devam edersiniz."));
  olaylar.clear();
  // Nothing of this application was installed in this home, so the call also shows that removal
  // with nothing to remove still ends in its usual message.
  tekilKaldir(*katalog::uygulamaBul("zetezgah"));
  EXPECT_THAT(kutular(), ElementsAre("ZETEZGAH Kasa | ZETEZGAH Kasa bu bilgisayardan kaldırıldı. Verileriniz "
                                     "sunucuda durur; yeniden kurduğunuzda kaldığınız yerden devam edersiniz."));
}

TEST_F(Linux, TekilSorusuMasaustuYokken) {
  // Both texts are made when asked for and depend on the desktop folder being there: without it
  // the question and the closing message speak of the menu alone.
  fs::remove_all(fs::path(ev) / "Desktop");
  exe = (kok / "derleme" / "zenira-zegor").string();
  EXPECT_EQ(freedesktop::tekilSoruMetni(*katalog::programBul("zegor")),
            "ZEGÖR Kiosk — Mağaza içi fiyat gör ekranı\n\nProgram bu bilgisayara kurulsun mu?\n\n• Uygulama "
            "menüsüne kısayol eklenir\n• Yönetici izni gerekmez\n• Uygulama menüsünde simgesine sağ tıklayıp Kaldır "
            "ile kaldırılabilir\n\nHayır derseniz program kurulmadan bir kez açılır.");
  EXPECT_EQ(freedesktop::tekilKurulduMetni(*katalog::programBul("zegor")),
            "ZEGÖR Kiosk kuruldu. Uygulama menüsündeki kısayoldan açabilirsiniz.\n\nŞimdi açılıyor…");
}

TEST(Ico, PngResimleri) {
  // Every icon of the set is seven PNG pictures; a cut or foreign file gives none past its end.
  std::string_view z = *gomulu::dosya("simge/zenira.ico");
  EXPECT_EQ(ico::pngResimleri(z).size(), 7u);
  // Five bytes are fewer than the six of an icon file's header, so not even the number of pictures
  // can be read.
  EXPECT_TRUE(ico::pngResimleri(z.substr(0, 5)).empty());
  EXPECT_TRUE(ico::pngResimleri("\x89PNG\r\n\x1a\n").empty());
  // 6 + 16 × 7 + 10 = 128 bytes: the header, all seven directory entries of 16 bytes and ten bytes
  // more. The directory reads well, but every picture it points to runs past the end.
  EXPECT_EQ(ico::pngResimleri(z.substr(0, 6 + 16 * 7 + 10)).size(), 0u);
  std::string kesik(z.substr(0, z.size() - 1));  // the last picture runs past the end
  // Only the picture that reaches the missing byte is dropped; the six whole ones are kept.
  EXPECT_EQ(ico::pngResimleri(kesik).size(), 6u);
}

}  // namespace
