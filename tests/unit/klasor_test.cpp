/*
 * Checks how install, data, start-menu and desktop folders are derived from the environment and
 * the profile folder, and how the program tells whether it runs from its install folder. Tests
 * change ortam, ev and exe between calls and expect the next call to see the new value. Folders
 * and files under kok are really created, because the existence checks look at the disk.
 */
#include "app/klasor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "sahne.h"

namespace {

namespace fs = std::filesystem;

// The environment and the executable's path are answered by the test; files are real.
class Klasor : public ProfilliSahne {
 protected:
  Klasor() : ProfilliSahne("klasor") {}
  // The base setup runs first and the reply is installed after it. Events that profilYaniti has no
  // answer for get an empty object.
  void SetUp() override {
    ProfilliSahne::SetUp();
    yanitla = [this](const json& o, betikli::Tur) { return profilYaniti(o).value_or(json::object()); };
  }
};

TEST_F(Klasor, YerelVeAltKlasorler) {
  ev = "/home/ayse";
  ortam["LOCALAPPDATA"] = "/v/Local/";
  // The variable is returned as it stands, trailing slash included, while the folders built from
  // it do not get a doubled slash.
  EXPECT_EQ(klasor::yerel(), "/v/Local/");
  EXPECT_EQ(klasor::kurulumKlasoru(), "/v/Local/Programs/ZENIRA");
  EXPECT_EQ(klasor::veriKlasoru(), "/v/Local/ZENIRA/Veri");
  // Read afresh on every call.
  ortam["LOCALAPPDATA"] = "";
  EXPECT_EQ(klasor::yerel(), "/home/ayse/AppData/Local");
  EXPECT_EQ(klasor::kurulumKlasoru(), "/home/ayse/AppData/Local/Programs/ZENIRA");
  ortam.erase("LOCALAPPDATA");
  EXPECT_EQ(klasor::veriKlasoru(), "/home/ayse/AppData/Local/ZENIRA/Veri");
  // No profile folder: the joined path is relative.
  ev = "";
  EXPECT_EQ(klasor::yerel(), "AppData/Local");
}

TEST_F(Klasor, BaslatKlasoru) {
  ortam["APPDATA"] = "/home/ayse/AppData/Roaming";
  // Unlike LOCALAPPDATA, this variable has no fallback to the profile folder, as the erased case
  // below shows.
  EXPECT_EQ(klasor::baslatKlasoru(), "/home/ayse/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ZENİRA");
  // APPDATA not set: taken as it is, so the path is relative to the working folder.
  ortam.erase("APPDATA");
  EXPECT_EQ(klasor::baslatKlasoru(), "Microsoft/Windows/Start Menu/Programs/ZENİRA");
}

TEST_F(Klasor, MasaustuOneDriveYedegi) {
  ev = kok.string();
  // The OneDrive path is returned whenever the plain Desktop is not a folder, even though this
  // test does not create the OneDrive one.
  EXPECT_EQ(klasor::masaustu(), (kok / "OneDrive" / "Desktop").string());
  fs::create_directories(kok / "Desktop");
  EXPECT_EQ(klasor::masaustu(), (kok / "Desktop").string());
  // A file named Desktop is not a folder.
  fs::remove(kok / "Desktop");
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // next lookup.
  std::ofstream(kok / "Desktop") << "x";
  EXPECT_EQ(klasor::masaustu(), (kok / "OneDrive" / "Desktop").string());
}

TEST_F(Klasor, Tekil) {
  ortam["LOCALAPPDATA"] = "/L";
  EXPECT_EQ(klasor::tekilKlasor(*katalog::programBul("zeraf")), "/L/Programs/ZENIRA-zeraf");
  EXPECT_EQ(klasor::tekilDosya(*katalog::uygulamaBul("zedefter")), "ZEDEFTER.exe");
  EXPECT_EQ(klasor::tekilDosya(*katalog::uygulamaBul("zetezgah")), "ZETEZGAH.exe");
  uygulama tireli{"a-b", "AB", "", "", ""};
  // The file name is the key in upper case with its hyphens dropped, so "a-b" gives "AB.exe" and
  // "-z-e-" gives "ZE.exe".
  EXPECT_EQ(klasor::tekilDosya(tireli), "AB.exe");
  uygulama tireler{"-z-e-", "", "", "", ""};
  EXPECT_EQ(klasor::tekilDosya(tireler), "ZE.exe");
}

TEST_F(Klasor, KuruluMu) {
  ortam["LOCALAPPDATA"] = "/Users/ayşe/AppData/Local";
  exe = "/Users/ayşe/AppData/Local/Programs/ZENIRA/ZENIRA.exe";
  EXPECT_TRUE(klasor::kuruluMu());
  // Case is ignored in the whole path, also for letters outside ASCII: Ş matches ş. The executable
  // must sit directly in the install folder, so the "sub" path below does not count as installed.
  exe = "/USERS/AYŞE/appdata/LOCAL/programs/zenira/ZENIRA.EXE";
  EXPECT_TRUE(klasor::kuruluMu());
  exe = "/Users/ayşe/AppData/Local/Programs/ZENIRA/sub/ZENIRA.exe";
  EXPECT_FALSE(klasor::kuruluMu());
  exe = "/Users/ayşe/Downloads/ZENIRA.exe";
  EXPECT_FALSE(klasor::kuruluMu());
  exe = "";
  EXPECT_FALSE(klasor::kuruluMu());
  // Dotted İ is not the case partner of a plain i.
  ortam["LOCALAPPDATA"] = "/L";
  exe = "/L/Programs/ZENİRA/ZENIRA.exe";
  EXPECT_FALSE(klasor::kuruluMu());
}

TEST_F(Klasor, DirVarFileVar) {
  // A folder with an .exe name shows that the kind of entry decides, not its name.
  fs::create_directories(kok / "ZENIRA.exe");
  std::ofstream(kok / "dosya.txt") << "x";
  EXPECT_TRUE(klasor::dirVar((kok / "ZENIRA.exe").string()));
  EXPECT_FALSE(klasor::fileVar((kok / "ZENIRA.exe").string()));
  EXPECT_TRUE(klasor::fileVar((kok / "dosya.txt").string()));
  EXPECT_FALSE(klasor::dirVar((kok / "dosya.txt").string()));
  EXPECT_FALSE(klasor::fileVar((kok / "yok").string()));
  EXPECT_FALSE(klasor::dirVar((kok / "yok").string()));
  EXPECT_FALSE(klasor::fileVar(""));
  // A path that runs through a regular file counts as absent and must not throw.
  EXPECT_FALSE(klasor::fileVar((kok / "dosya.txt" / "alt").string()));
}

}  // namespace
