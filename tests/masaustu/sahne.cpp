// A desktop scene for the smoke tests and the start-up benchmark: the real window
// host on the GTK backend, showing page text from a file or opening an address.
//   masaustu_sahne PAGE.html | http://ADDRESS
// The page may call sahneBildir(text): the text goes to standard output as
// "sahne: TEXT" and the promise resolves with "tamam:" + text.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/pencere.h"
#include "host/webview.h"
#include "platform/arka_uc.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: masaustu_sahne PAGE.html | http://ADDRESS\n", stderr);
    return 2;
  }
  std::string arguman = argv[1];
  bool adres = arguman.rfind("http://", 0) == 0 || arguman.rfind("https://", 0) == 0;
  std::string html;
  if (!adres) {
    std::ifstream f(arguman, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    html = s.str();
  }
  platform::kur(platform::arkaUcOlustur());
  pencere("sahne", adres ? arguman : "", "Sahne", 1000, 700, false, [html, adres](WebView& w, platform::HWND) {
    w.Bind("sahneBildir", [](std::string metin) {
      std::printf("sahne: %s\n", metin.c_str());
      std::fflush(stdout);
      return "tamam:" + metin;
    });
    if (!adres) w.SetHtml(html);
  });
  return 0;
}
