// The GTK backend's calls that need no display: processes, files, icons, the
// runtime version, the message queue of the UI thread and the drawing path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

#include "platform/gtk/gtk_platform.h"
#include "temel/gomulu.h"

namespace {

using platform::SurecIstegi;

std::u16string u16(const std::string& s) { return std::u16string(s.begin(), s.end()); }  // ASCII paths only

class GtkArkaTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the six X's in place, so the template has to be a writable array and not a
  // string literal. Each test gets a folder of its own, made before its body runs.
  void SetUp() override {
    char sablon[] = "/tmp/zenira-arka-XXXXXX";
    klasor_ = ::mkdtemp(sablon);
  }
  void TearDown() override { std::system(("rm -rf '" + klasor_ + "'").c_str()); }
  std::string yol(const std::string& ad) const { return klasor_ + "/" + ad; }

  gtkarka::GtkArka arka_;
  std::string klasor_;
};

TEST_F(GtkArkaTest, ProgramsThatDoNotExistFailWithTheirErrorAndRealOnesReportTheirExitCode) {
  struct Durum {
    std::string program;
    std::vector<std::string> argumanlar;
    bool gizli, bekle, hataBeklenir;
    int kod;
  };
  // The first two rows name Windows programs and expect an error with exit code 0, whether or not
  // the caller waits. The sh rows need a real shell; exit 7 shows that the code comes from the
  // child.
  const Durum durumlar[] = {
      {"powershell", {"-NoProfile", "-Command", "exit 0"}, true, false, true, 0},
      {"cmd", {"/C", "exit 0"}, true, true, true, 0},
      {"sh", {"-c", "exit 7"}, true, true, false, 7},
      {"sh", {"-c", "echo gizli"}, true, true, false, 0},
      {"sh", {"-c", "true"}, false, false, false, 0},
  };
  for (const auto& d : durumlar) {
    SurecIstegi istek;
    istek.program = d.program;
    istek.argumanlar = d.argumanlar;
    istek.gizli = d.gizli;
    istek.bekle = d.bekle;
    auto s = arka_.surecBaslat(istek);
    EXPECT_EQ(!s.hata.empty(), d.hataBeklenir) << d.program << ": " << s.hata;
    // The error text has to name the program that failed to start.
    if (d.hataBeklenir) {
      EXPECT_NE(s.hata.find(d.program), std::string::npos) << s.hata;
    }
    EXPECT_EQ(s.cikisKodu, d.kod) << d.program;
  }
}

TEST_F(GtkArkaTest, FilesAreWrittenReadRenamedOverAndReportErrorsAsText) {
  EXPECT_EQ(arka_.klasorOlustur(yol("a/b/c")), "");
  EXPECT_EQ(arka_.dosyaTuru(yol("a/b/c")), platform::DosyaTuru::klasor);
  // The explicit length keeps the NUL, where a plain literal would end. In UTF-8 the four bytes
  // are ç (two), the NUL and the first byte of ğ, so the read below must return raw bytes, not
  // checked text.
  EXPECT_EQ(arka_.dosyaYaz(yol("a/yeni"), std::string("ç\0ğ", 4), true), "");
  // The old text is longer than the new one, so any tail left after the rename would show in the
  // read.
  EXPECT_EQ(arka_.dosyaYaz(yol("a/eski"), "eski icerik, daha uzun", false), "");
  EXPECT_EQ(arka_.yenidenAdlandir(yol("a/yeni"), yol("a/eski")), "");
  EXPECT_EQ(arka_.dosyaOku(yol("a/eski")), std::string("ç\0ğ", 4));
  EXPECT_EQ(arka_.dosyaTuru(yol("a/yeni")), platform::DosyaTuru::yok);
  EXPECT_EQ(arka_.dosyaOku(yol("a/yok")), std::nullopt);
  // A folder reads as nullopt, just like a missing file.
  EXPECT_EQ(arka_.dosyaOku(yol("a")), std::nullopt);
  EXPECT_NE(arka_.dosyaYaz(yol("yok/dosya"), "x", true), "");
  EXPECT_NE(arka_.yenidenAdlandir(yol("a/yok"), yol("a/eski")), "");
  EXPECT_EQ(arka_.dosyaSil(yol("a/eski")), "");
  // The second delete of the same path must report an error, since the first one removed it.
  EXPECT_NE(arka_.dosyaSil(yol("a/eski")), "");
}

TEST_F(GtkArkaTest, IconFilesMadeOfPngImagesLoadAtTheAskedSize) {
  auto ico = gomulu::dosya("simge/zedefter.ico");
  ASSERT_TRUE(ico);
  ASSERT_EQ(arka_.dosyaYaz(yol("z.ico"), std::string(*ico), false), "");
  ASSERT_EQ(arka_.dosyaYaz(yol("bozuk.ico"), "not an icon", false), "");
  for (int boy : {256, 32, 20}) {
    auto s = arka_.LoadIconFile(u16(yol("z.ico")).c_str(), boy);
    ASSERT_NE(s, 0u) << boy;
    // The nonzero handle is the GdkPixbuf pointer carried as an integer, so it can be measured
    // directly.
    auto* p = reinterpret_cast<GdkPixbuf*>(s);
    EXPECT_EQ(gdk_pixbuf_get_width(p), boy);
    EXPECT_EQ(gdk_pixbuf_get_height(p), boy);
  }
  EXPECT_EQ(arka_.LoadIconFile(u16(yol("bozuk.ico")).c_str(), 32), 0u);
  EXPECT_EQ(arka_.LoadIconFile(u16(yol("yok.ico")).c_str(), 32), 0u);
}

TEST_F(GtkArkaTest, RuntimeVersionIsTheEnginesDottedVersion) {
  auto s = arka_.calismaZamaniSurumu();
  EXPECT_EQ(s.kod, 0u);
  EXPECT_TRUE(s.yukleyiciHatasi.empty());
  EXPECT_TRUE(std::regex_match(s.surum, std::regex(R"(\d+\.\d+\.\d+)"))) << s.surum;
}

TEST_F(GtkArkaTest, AnotherThreadWakesTheLoopAndTheQuitMessageComesAfterThePostedOnes) {
  uint32_t ui = arka_.GetCurrentThreadId();
  // No queue belongs to the id next to this thread's, so the post must report failure.
  EXPECT_FALSE(arka_.PostThreadMessage(ui + 1, platform::WM_APP, 0, 0));
  std::thread t([&] {
    // The pause lets the main thread fall asleep in GetMessage first, so that the post has to wake
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    arka_.PostThreadMessage(ui, platform::WM_APP, 1, 0);
  });
  platform::MSG m;
  EXPECT_EQ(arka_.GetMessage(m), 1);  // asleep in the GLib loop until the post
  EXPECT_EQ(m.message, platform::WM_APP);
  EXPECT_EQ(m.wParam, 1u);
  t.join();
  // Quit is asked for before message 2 is posted, yet message 2 must come out first. Only then
  // does GetMessage return 0, with the exit code 3 in wParam.
  arka_.PostQuitMessage(3);
  arka_.PostThreadMessage(ui, platform::WM_APP, 2, 0);
  EXPECT_EQ(arka_.GetMessage(m), 1);
  EXPECT_EQ(m.wParam, 2u);
  EXPECT_EQ(arka_.GetMessage(m), 0);
  EXPECT_EQ(m.message, platform::WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  // No window: nothing to post to.
  EXPECT_FALSE(arka_.PostMessage(1, platform::WM_CLOSE, 0, 0));
  EXPECT_FALSE(arka_.IsWindow(1));
}

// The engine composites on the GPU only where there is one; else it draws directly.
TEST_F(GtkArkaTest, AGpuIsARenderNodeWithoutSoftwareGlAskedFor) {
  struct Durum {
    std::vector<std::string> dugumler;  // device nodes in the folder
    bool klasor;                        // whether the folder exists
    const char* yazilim;                // LIBGL_ALWAYS_SOFTWARE, or null
    bool gpu;
  };
  const Durum durumlar[] = {
      {{}, false, nullptr, false},        // no /dev/dri: a VM or a container
      {{"card0"}, true, nullptr, false},  // a display device, nothing to render on
      {{"card0", "renderD128"}, true, nullptr, true},
      {{"renderD128"}, true, "1", false},
      {{"renderD128"}, true, "0", true},
  };
  const char* onceki = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  // The value is copied because the setenv calls below may invalidate the pointer from getenv. The
  // pointer itself is then only tested for null, which keeps unset apart from empty.
  std::string eski = onceki ? onceki : "";
  int i = 0;
  for (const auto& d : durumlar) {
    // A new folder for each row (dri0, dri1, ...) keeps the nodes of one row out of the next.
    std::string dri = yol("dri" + std::to_string(i++));
    if (d.klasor) ::mkdir(dri.c_str(), 0755);
    // Empty regular files serve as nodes, so the answer has to follow from their names. A row that
    // lists nodes must also have its folder, or fopen returns null.
    for (const auto& n : d.dugumler) std::fclose(std::fopen((dri + "/" + n).c_str(), "w"));
    if (d.yazilim)
      ::setenv("LIBGL_ALWAYS_SOFTWARE", d.yazilim, 1);
    else
      ::unsetenv("LIBGL_ALWAYS_SOFTWARE");
    EXPECT_EQ(gtkarka::gpuVar(dri), d.gpu) << dri << (d.yazilim ? d.yazilim : "");
  }
  if (onceki)
    ::setenv("LIBGL_ALWAYS_SOFTWARE", eski.c_str(), 1);
  else
    ::unsetenv("LIBGL_ALWAYS_SOFTWARE");
}

}  // namespace
