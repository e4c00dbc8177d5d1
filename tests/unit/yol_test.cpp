/*
 * Checks path cleaning, joining, splitting and comparison as pure text work, with no files
 * prepared. The POSIX and Windows rules live in separate namespaces, so both sets are tested on
 * whichever system runs the build. A last test confirms that the unqualified `yol` functions
 * follow the rules of the target system.
 */
#include "temel/yol.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Durum {
  std::string girdi, beklenen;
};

// The expectation is not fatal, so one bad row does not hide the rest, and the input is printed to
// identify it.
void tablo(const std::function<std::string(std::string_view)>& f, const std::vector<Durum>& durumlar) {
  for (const auto& d : durumlar) EXPECT_EQ(f(d.girdi), d.beklenen) << "girdi: " << d.girdi;
}

TEST(Yol, PosixKurallari) {
  // In the second row the leading .. is dropped because nothing lies above the root, . and the
  // empty part vanish, and the final .. removes c, leaving /a/b. A relative path has no such
  // floor: in a/../.. the first .. cancels a and the second stays.
  tablo(yol::posix::temizle, {
                                 {"", "."},
                                 {"/../a/./b//c/..", "/a/b"},
                                 {"a/../..", ".."},
                                 {"a\\b", "a\\b"},  // a backslash is a letter here
                                 {"C:/x/..", "C:"},
                                 {"//srv/share/..", "/srv"},
                             });
  // Empty parts are skipped, so they never add a separator or turn a relative path into a rooted
  // one.
  EXPECT_EQ(yol::posix::birlestir({"", "a", "", "b"}), "a/b");
  EXPECT_EQ(yol::posix::birlestir({"/a/", "/b/", "c/"}), "/a/b/c");
  // With nothing to join the result stays empty, unlike cleaning an empty path, which gives a dot.
  EXPECT_EQ(yol::posix::birlestir({"", ""}), "");
  // The joined text is cleaned as a whole: a/../../b loses a to the first .. and keeps the second.
  EXPECT_EQ(yol::posix::birlestir({"a", "..", "..", "b"}), "../b");
  tablo(yol::posix::klasor, {{"/a/b/c.exe", "/a/b"}, {"c.exe", "."}, {"/c.exe", "/"}, {"a\\b", "."}});
  // The result is copied into a string to fit the table's function type. A trailing slash means an
  // empty name.
  tablo([](std::string_view p) { return std::string(yol::posix::ad(p)); },
        {{"/a/b/c.exe", "c.exe"}, {"a\\b", "a\\b"}, {"/a/", ""}});
  EXPECT_TRUE(yol::posix::esit("/a//b/./c", "/a/b/c"));
  EXPECT_FALSE(yol::posix::esit("/a/B", "/a/b"));  // letter case counts
}

TEST(Yol, WindowsKurallari) {
  tablo(yol::windows::temizle, {
                                   {"", "."},
                                   {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
                                   {"C:/a/b/", "C:\\a\\b"},     // both separators, written as \ .
                                   {"C:\\..\\..\\a", "C:\\a"},  // .. stops at the drive's root
                                   {"C:..\\a", "C:..\\a"},      // drive-relative keeps its ..
                                   {"C:", "C:."},
                                   {"c:\\", "c:\\"},
                                   {"\\\\srv\\pay\\a\\..\\..\\b", "\\\\srv\\pay\\b"},  // nor out of a share
                                   {"//srv/pay", "\\\\srv\\pay\\"},
                                   {"\\a\\\\b", "\\a\\b"},
                                   {"a/../..", ".."},
                                   {"İ\\ç\\..", "İ"},
                               });
  EXPECT_EQ(yol::windows::birlestir({"C:\\Users\\Ayşe", "AppData", "", "Local"}), "C:\\Users\\Ayşe\\AppData\\Local");
  EXPECT_EQ(yol::windows::birlestir({"\\\\srv\\pay", "ZENIRA"}), "\\\\srv\\pay\\ZENIRA");
  EXPECT_EQ(yol::windows::birlestir({"", ""}), "");
  tablo(yol::windows::klasor, {
                                  {"C:\\a\\b\\ZENIRA.exe", "C:\\a\\b"},
                                  {"C:\\ZENIRA.exe", "C:\\"},
                                  {"C:ZENIRA.exe", "C:."},
                                  {"C:/a/x.exe", "C:\\a"},
                                  {"\\\\srv\\pay\\x.exe", "\\\\srv\\pay\\"},
                                  {"x.exe", "."},
                              });
  // A bare share is all root, so it has no file name.
  tablo([](std::string_view p) { return std::string(yol::windows::ad(p)); },
        {{"C:\\a\\b.exe", "b.exe"}, {"C:b.exe", "b.exe"}, {"C:/a/b.exe", "b.exe"}, {"\\\\srv\\pay", ""}});
  // Case, separator style and a trailing slash are all ignored, and folding reaches beyond ASCII:
  // Ş matches ş.
  EXPECT_TRUE(yol::windows::esit("C:\\Users\\AYŞE\\AppData\\Local\\Programs\\ZENIRA",
                                 "c:/users/ayşe/appdata/local/programs/zenira/"));
  EXPECT_TRUE(yol::windows::esit("\\\\SRV\\Pay\\x", "//srv/pay/x"));
  EXPECT_FALSE(yol::windows::esit("C:\\a\\ı", "C:\\a\\I"));  // dotless ı folds only to itself
  EXPECT_FALSE(yol::windows::esit("C:\\a", "D:\\a"));
}

// The rules of the system the program is built for.
TEST(Yol, SeciliKurallar) {
#ifdef _WIN32
  EXPECT_EQ(yol::AYIRICI, '\\');
  EXPECT_EQ(yol::birlestir({"C:", "a", "b"}), yol::windows::birlestir({"C:", "a", "b"}));
#else
  EXPECT_EQ(yol::AYIRICI, '/');
  // The .. removes a, and the backslash stays inside the name; Windows rules would split b\c in
  // two.
  EXPECT_EQ(yol::birlestir({"/a", "..", "b\\c"}), "/b\\c");
#endif
}

}  // namespace
