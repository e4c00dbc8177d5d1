// A desktop scene for the smoke tests and the start-up benchmark: the real window
// host on the GTK backend, showing page text given on the command line.
//   masaustu_sahne PAGE.html
// The page may call sahneBildir(text): the text goes to standard output as
// "sahne: TEXT" and the promise resolves with "tamam:" + text.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/ana.h"
#include "host/pencere.h"
#include "host/webview.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: masaustu_sahne PAGE.html\n", stderr);
    return 2;
  }
  std::ifstream f(argv[1], std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  std::string html = s.str();
  platform::kur(platform::arkaUcOlustur());
  pencere("sahne", "", "Sahne", 1000, 700, false, [html](WebView& w, platform::HWND) {
    w.Bind("sahneBildir", [](std::string metin) {
      std::printf("sahne: %s\n", metin.c_str());
      std::fflush(stdout);
      return "tamam:" + metin;
    });
    w.SetHtml(html);
  });
  return 0;
}
