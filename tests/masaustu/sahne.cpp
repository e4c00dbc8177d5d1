// A desktop scene for the smoke tests and the start-up benchmark: the real window
// host on the GTK backend, showing page text from a file or opening an address.
//   masaustu_sahne PAGE.html | http(s)://ADDRESS [--vekil http://HOST:PORT] [--pano TEXT] [--belgeler]
// The page may call sahneBildir(text): the text goes to standard output as
// "sahne: TEXT" and the promise resolves with "tamam:" + text.
// --vekil sends every request through that proxy and accepts its certificates, so a
// test can serve https sites of any name; --pano puts the text on the clipboard;
// --belgeler serves the documents' body route as the local programs do.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/adres.h"
#include "host/pencere.h"
#include "host/webview.h"
#include "local/belge.h"
#include "platform/arka_uc.h"

namespace {

WebKitWebView* tarayici() {
  GList* pencereler = gtk_window_list_toplevels();
  WebKitWebView* v = nullptr;
  for (GList* l = pencereler; l && !v; l = l->next) {
    GtkWidget* c = GTK_IS_BIN(l->data) ? gtk_bin_get_child(GTK_BIN(l->data)) : nullptr;
    if (c && WEBKIT_IS_WEB_VIEW(c)) v = WEBKIT_WEB_VIEW(c);
  }
  g_list_free(pencereler);
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  std::string arguman, vekil, pano;
  bool panoVar = false, belgeler = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--vekil") && i + 1 < argc) {
      vekil = argv[++i];
    } else if (!std::strcmp(argv[i], "--belgeler")) {
      belgeler = true;
    } else if (!std::strcmp(argv[i], "--pano") && i + 1 < argc) {
      pano = argv[++i];
      panoVar = true;
    } else {
      arguman = argv[i];
    }
  }
  if (arguman.empty()) {
    std::fputs("usage: masaustu_sahne PAGE.html | http(s)://ADDRESS [--vekil URL] [--pano TEXT]\n", stderr);
    return 2;
  }
  bool adres = arguman.rfind("http://", 0) == 0 || arguman.rfind("https://", 0) == 0;
  std::string html;
  if (!adres) {
    std::ifstream f(arguman, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    html = s.str();
  }
  platform::kur(platform::arkaUcOlustur());
  PencereSecenekleri s{
      .anahtar = "sahne", .adres = adres ? arguman : "", .baslik = "Sahne", .genislik = 1000, .yukseklik = 700};
  s.kurulum = [html, adres, vekil, pano, panoVar, belgeler](WebView& w, platform::HWND) {
    if (belgeler) {
      // Lives with the window's route: it goes with the window.
      auto yazici = std::make_shared<yerel::BelgeYazici>(
          yerel::BelgeYazici::Pencere{[&w](std::function<void()> is) { w.Dispatch(std::move(is)); },
                                      [&w](std::function<void()> is) { w.Bitince(std::move(is)); }});
      w.BindGovde("veri", [yazici, yol = yerel::belgeYolu(*yazici)](kopru::GovdeCagrisi& c, kopru::GovdeYanitla y) {
        yol(c, std::move(y));
      });
    }
    w.Bind("sahneBildir", [](std::string metin) {
      std::printf("sahne: %s\n", metin.c_str());
      std::fflush(stdout);
      return "tamam:" + metin;
    });
    if (WebKitWebView* v = vekil.empty() ? nullptr : tarayici()) {
      WebKitWebsiteDataManager* d = webkit_web_view_get_website_data_manager(v);
      WebKitNetworkProxySettings* a = webkit_network_proxy_settings_new(vekil.c_str(), nullptr);
      webkit_website_data_manager_set_network_proxy_settings(d, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, a);
      webkit_network_proxy_settings_free(a);
      webkit_website_data_manager_set_tls_errors_policy(d, WEBKIT_TLS_ERRORS_POLICY_IGNORE);
    }
    if (panoVar) gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), pano.c_str(), -1);
    if (!adres) w.SetHtml(html);
  };
  // A plain http address (the start-up benchmark's local server) is the scene's own
  // origin; https addresses and page text keep the program's own rule.
  if (arguman.rfind("http://", 0) == 0)
    s.kaynakIzinli = [arguman](const std::string& kaynak) { return adres::ayniKoken(kaynak, arguman); };
  pencere(s);
  return 0;
}
