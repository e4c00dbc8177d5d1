#include "platform/gtk/gtk_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "platform/baski.h"
#include "temel/gomulu.h"
#include "temel/metin.h"

namespace gtkarka {

namespace {

using platform::HWND;
using platform::RECT;

// The one window's handle. Any non-zero value would do.
constexpr HWND PENCERE = 1;

// Completions of the browser's creation travel through the message queue, as
// WebView2 delivers them while the UI thread dispatches messages. The numbers lie
// in the range Windows keeps for registered messages, clear of WM_APP.
constexpr uint32_t ORTAM_TAMAM = 0xC001;
constexpr uint32_t DENETCI_TAMAM = 0xC002;

constexpr uint32_t E_FAIL = 0x80004005;

constexpr uintptr_t SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;

std::string u8(const char16_t* s) { return s ? metin::u8(s) : std::string(); }

intptr_t ikiliParametre(int dusuk, int yuksek) {
  return static_cast<intptr_t>((static_cast<uint32_t>(yuksek & 0xFFFF) << 16) | static_cast<uint32_t>(dusuk & 0xFFFF));
}

std::string gHata(GError* e) {
  std::string s = e ? e->message : "unknown error";
  if (e) g_error_free(e);
  return s;
}

bool kesisir(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

int64_t kesisimAlani(const RECT& a, const RECT& b) {
  if (!kesisir(a, b)) return 0;
  return int64_t{std::min(a.right, b.right) - std::max(a.left, b.left)} *
         (std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
}

// Squared distance between two rectangles; 0 when they touch.
int64_t uzaklik(const RECT& a, const RECT& b) {
  int64_t dx = std::max<int64_t>({0, int64_t{b.left} - a.right, int64_t{a.left} - b.right});
  int64_t dy = std::max<int64_t>({0, int64_t{b.top} - a.bottom, int64_t{a.top} - b.bottom});
  return dx * dx + dy * dy;
}

RECT dikdortgen(const GdkRectangle& g) { return {g.x, g.y, g.x + g.width, g.y + g.height}; }

GdkDisplay* ekran() { return gdk_display_get_default(); }

GdkMonitor* monitorAl(platform::HMONITOR m) {
  if (m == 0 || !ekran()) return nullptr;
  return gdk_display_get_monitor(ekran(), static_cast<int>(m - 1));
}

GdkMonitor* birincilMonitor() {
  GdkDisplay* d = ekran();
  if (!d) return nullptr;
  GdkMonitor* m = gdk_display_get_primary_monitor(d);
  return m ? m : gdk_display_get_monitor(d, 0);
}

// The message handler lives in a script world of its own, reached from the top
// document only: WebKit exposes a page-world handler to every frame, and a frame
// inside the page (an advertisement, a foreign widget) must not call the host.
constexpr const char* KOPRU_DUNYASI = "zenira-kopru";

// Page world, top frame: window.chrome.webview.postMessage, as WebView2 has it,
// hands each text across the shared document to the bridge world. Dispatching
// is synchronous, so texts keep their order.
constexpr const char* MESAJ_KOPRUSU =
    "(function(){var d=document,O=CustomEvent,g=EventTarget.prototype.dispatchEvent;"
    "var c=window.chrome||(window.chrome={});"
    "c.webview={postMessage:function(m){if(typeof m==='string')"
    "g.call(d,new O('zenira-kopru-mesaji',{detail:m}));}};})();";

// Bridge world, top frame: forwards those texts to the handler with the address
// of the document they came from. The page's own world can change neither: this
// world has its own view of the document's location.
constexpr const char* KOPRU_DINLEYICI =
    "(function(){var h=window.webkit.messageHandlers.zenira,l=window.location;"
    "document.addEventListener('zenira-kopru-mesaji',function(e){"
    "if(typeof e.detail==='string')h.postMessage({kaynak:l.href,metin:e.detail});});})();";

// Page world, every frame: window.print (and so Ctrl+P) first has the page's @page
// rules read, through the document, in the bridge world.
constexpr const char* YAZDIRMA_KOPRUSU =
    "(function(){var d=document,O=CustomEvent,g=EventTarget.prototype.dispatchEvent,w=window,p=w.print;"
    "w.print=function print(){g.call(d,new O('zenira-yazdir'));return p.call(w);};})();";

// Bridge world, every frame: reads the rules (pages/sayfa_kurallari.js) and reports
// them before the print request itself reaches the host. A frame of another origin
// than the top document reports nothing: its print keeps the engine's own course.
std::string yazdirmaDinleyicisi() {
  std::string oku(gomulu::dosya("sayfa_kurallari.js").value_or("(function(){return ''})"));
  return "(function(){var w=window,h=w.webkit.messageHandlers.zeniraBaski,ust=w.top,oku=" + oku +
         ";\nfunction bizden(){if(w===ust)return true;try{var d=ust.document;return!!(d&&d.documentElement);}"
         "catch(e){return false;}}"
         "document.addEventListener('zenira-yazdir',function(){if(!bizden())return;var m;try{m=oku();}catch(e){}"
         "if(typeof m!=='string')m=JSON.stringify({t:Date.now(),cerceve:w!==ust,kurallar:[]});"
         "h.postMessage(m);});})();";
}

void betikEkle(WebKitUserContentManager* icerik, const char* betik, const char* dunya,
               WebKitUserContentInjectedFrames cerceveler = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME) {
  WebKitUserScript* k =
      dunya ? webkit_user_script_new_for_world(betik, cerceveler, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, dunya,
                                               nullptr, nullptr)
            : webkit_user_script_new(betik, cerceveler, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(icerik, k);
  webkit_user_script_unref(k);
}

baski::Kagit kagitOku(GtkPageSetup* s) {
  baski::Kagit k;
  k.genislik = gtk_page_setup_get_paper_width(s, GTK_UNIT_MM);
  k.yukseklik = gtk_page_setup_get_paper_height(s, GTK_UNIT_MM);
  k.ust = gtk_page_setup_get_top_margin(s, GTK_UNIT_MM);
  k.sag = gtk_page_setup_get_right_margin(s, GTK_UNIT_MM);
  k.alt = gtk_page_setup_get_bottom_margin(s, GTK_UNIT_MM);
  k.sol = gtk_page_setup_get_left_margin(s, GTK_UNIT_MM);
  GtkPaperSize* p = gtk_page_setup_get_paper_size(s);
  if (!gtk_paper_size_is_custom(p)) k.ad = gtk_paper_size_get_name(p);
  k.yatay = gtk_page_setup_get_orientation(s) == GTK_PAGE_ORIENTATION_LANDSCAPE;
  return k;
}

// Margins are those of the page as it lies, so they are set after the orientation.
GtkPageSetup* kagitKur(const baski::Kagit& k) {
  GtkPageSetup* s = gtk_page_setup_new();
  GtkPaperSize* p = nullptr;
  if (!k.ad.empty()) p = gtk_paper_size_new(k.ad.c_str());
  if (p && gtk_paper_size_get_name(p) == k.ad) {
    gtk_page_setup_set_paper_size(s, p);
    gtk_page_setup_set_orientation(s, k.yatay ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
  } else {
    if (p) gtk_paper_size_free(p);
    // The name in the C locale's numbers, the shown one in the user's.
    char g[G_ASCII_DTOSTR_BUF_SIZE], y[G_ASCII_DTOSTR_BUF_SIZE];
    gchar* ad = g_strdup_printf("custom_%sx%smm", g_ascii_formatd(g, sizeof g, "%g", k.genislik),
                                g_ascii_formatd(y, sizeof y, "%g", k.yukseklik));
    gchar* gorunen = g_strdup_printf("%g × %g mm", k.genislik, k.yukseklik);
    p = gtk_paper_size_new_custom(ad, gorunen, k.genislik, k.yukseklik, GTK_UNIT_MM);
    g_free(ad);
    g_free(gorunen);
    gtk_page_setup_set_paper_size(s, p);
    gtk_page_setup_set_orientation(s, GTK_PAGE_ORIENTATION_PORTRAIT);
  }
  gtk_paper_size_free(p);
  gtk_page_setup_set_top_margin(s, k.ust, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(s, k.sag, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(s, k.alt, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(s, k.sol, GTK_UNIT_MM);
  return s;
}

// The engine paints the view's background colour (the brand's dark one) under a
// page that has none, on paper too; printed, such a page is on white paper, as
// in Chromium. A user style: any background the page gives its root wins.
constexpr const char* BASKI_STILI = "@media print { :root { background-color: #fff } }";

// "FF0B1120": alpha first, then red, green and blue; what WebView2 reads from its
// environment variable. Anything else keeps the brand background.
GdkRGBA arkaPlanRengi(const char* metin) {
  GdkRGBA r{0x0B / 255.0, 0x11 / 255.0, 0x20 / 255.0, 1.0};
  if (!metin || std::strlen(metin) != 8) return r;
  unsigned a, k, y, m;
  if (std::sscanf(metin, "%2x%2x%2x%2x", &a, &k, &y, &m) != 4) return r;
  return {k / 255.0, y / 255.0, m / 255.0, a / 255.0};
}

// One image of an .ico file at a size. gdk-pixbuf's own ICO reader refuses the
// PNG-compressed images that modern icons (ours included) are made of, so the
// directory is read here: the image of that size, else the smallest larger one,
// else the largest, scaled to the size.
GdkPixbuf* icoResmi(std::string_view veri, int boy) {
  auto u16 = [&](size_t i) {
    return static_cast<unsigned>(static_cast<uint8_t>(veri[i]) | static_cast<uint8_t>(veri[i + 1]) << 8);
  };
  auto u32 = [&](size_t i) { return u16(i) | u16(i + 2) << 16; };
  if (veri.size() < 6 || u16(0) != 0 || u16(2) != 1) return nullptr;
  size_t adet = u16(4);
  if (veri.size() < 6 + 16 * adet) return nullptr;
  int secilen = -1, secilenBoy = 0;
  for (size_t i = 0; i < adet; ++i) {
    size_t g = 6 + 16 * i;
    int b = static_cast<uint8_t>(veri[g]) ? static_cast<uint8_t>(veri[g]) : 256;
    size_t uzunluk = u32(g + 8), yer = u32(g + 12);
    if (yer > veri.size() || uzunluk > veri.size() - yer) continue;
    bool dahaIyi =
        secilen < 0 || (b >= boy ? (secilenBoy < boy || b < secilenBoy) : (secilenBoy < boy && b > secilenBoy));
    if (dahaIyi) {
      secilen = static_cast<int>(i);
      secilenBoy = b;
    }
  }
  if (secilen < 0) return nullptr;
  size_t g = 6 + 16 * static_cast<size_t>(secilen);
  std::string_view resim = veri.substr(u32(g + 12), u32(g + 8));
  std::string tek;
  const char* tur = "png";
  if (resim.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) {
    // A bitmap image: handed to the ICO reader as an icon of its own.
    tur = "ico";
    tek.assign(veri.substr(0, 6));
    tek[4] = 1;
    tek[5] = 0;
    tek.append(veri.substr(g, 12));
    for (int k = 0; k < 4; ++k) tek.push_back(static_cast<char>((22u >> (8 * k)) & 0xFF));
    tek.append(resim);
    resim = tek;
  }
  GdkPixbufLoader* y = gdk_pixbuf_loader_new_with_type(tur, nullptr);
  if (!y) return nullptr;
  GdkPixbuf* p = nullptr;
  bool yazildi = gdk_pixbuf_loader_write(y, reinterpret_cast<const guchar*>(resim.data()), resim.size(), nullptr);
  if (gdk_pixbuf_loader_close(y, nullptr) && yazildi) p = gdk_pixbuf_loader_get_pixbuf(y);
  GdkPixbuf* sonuc = nullptr;
  if (p) {
    sonuc = gdk_pixbuf_get_width(p) == boy && gdk_pixbuf_get_height(p) == boy
                ? GDK_PIXBUF(g_object_ref(p))
                : gdk_pixbuf_scale_simple(p, boy, boy, GDK_INTERP_BILINEAR);
  }
  g_object_unref(y);
  return sonuc;
}

}  // namespace

GtkArka::GtkArka() : uiIplik_(GetCurrentThreadId()) {}

uint32_t GtkArka::anaIplikHazirla() {
  // GTK was initialised on this thread, the process's first; nothing like COM here.
  return 0;
}

// ---- Message boxes, identity, runtime ----

int GtkArka::mesajKutusu(const char16_t* baslik, const char16_t* metin, uint32_t bayrak) {
  bool soru = (bayrak & 0x0F) == platform::MB_YESNO;
  GtkMessageType tur = (bayrak & 0xF0) == platform::MB_ICONQUESTION ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO;
  std::string m = u8(metin);
  GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, tur, GTK_BUTTONS_NONE, "%s", m.c_str());
  // The users read Turkish, as on their Windows; the locale of this machine may not be.
  if (soru) {
    gtk_dialog_add_buttons(GTK_DIALOG(d), "_Evet", GTK_RESPONSE_YES, "_Hayır", GTK_RESPONSE_NO, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_YES);
  } else {
    gtk_dialog_add_button(GTK_DIALOG(d), "_Tamam", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_OK);
  }
  gtk_window_set_title(GTK_WINDOW(d), u8(baslik).c_str());
  // GTK 3 no longer draws the type's icon by itself; Windows' boxes show it.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* simge = gtk_image_new_from_icon_name(
      tur == GTK_MESSAGE_QUESTION ? "dialog-question" : "dialog-information", GTK_ICON_SIZE_DIALOG);
  gtk_widget_show(simge);
  gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(d), simge);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_window_set_position(GTK_WINDOW(d), GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(d), TRUE);
  int yanit = gtk_dialog_run(GTK_DIALOG(d));
  gtk_widget_destroy(d);
  if (!soru) return platform::IDOK;
  // A Yes/No box closed by its frame counts as No.
  return yanit == GTK_RESPONSE_YES ? platform::IDYES : platform::IDNO;
}

uint32_t GtkArka::uygulamaKimligiAyarla(const char16_t* kimlik) {
  std::string k = u8(kimlik);
  if (k.empty()) return E_FAIL;
  // The taskbar identity of X11 and Wayland: the program name and WM_CLASS of the windows made afterwards.
  g_set_prgname(k.c_str());
  gdk_set_program_class(k.c_str());
  return 0;
}

platform::CalismaZamaniSurumu GtkArka::calismaZamaniSurumu() {
  platform::CalismaZamaniSurumu s;
  s.surum = std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) + "." +
            std::to_string(webkit_get_micro_version());
  return s;
}

// ---- Processes ----

platform::SurecSonucu GtkArka::surecBaslat(const platform::SurecIstegi& istek) {
  const auto& a = istek.argumanlar;
  std::string program = metin::kucukHarf(istek.program);
  // Opening with the user's default handler.
  if (program == "rundll32" && a.size() >= 2 && metin::kucukHarf(a[0]) == "url.dll,fileprotocolhandler") {
    // Not on the UI thread's time: finding and starting the handler can take a
    // good part of a second. A failure arrives later and is only logged.
    g_app_info_launch_default_for_uri_async(
        a[1].c_str(), nullptr, nullptr,
        [](GObject*, GAsyncResult* r, gpointer) {
          GError* e = nullptr;
          if (!g_app_info_launch_default_for_uri_finish(r, &e)) metin::gunluk("opening outside failed: " + gHata(e));
        },
        nullptr);
    return {};
  }
  // Showing a file in the file manager: its folder, with the file selected where the
  // file manager offers that over D-Bus.
  if (program == "explorer") {
    std::string hepsi;
    for (size_t i = 0; i < a.size(); ++i) hepsi += (i ? " " : "") + a[i];
    std::string yol = hepsi;
    bool sec = false;
    if (auto i = metin::kucukHarf(hepsi).find("/select,"); i != std::string::npos) {
      yol = hepsi.substr(i + 8);
      sec = true;
    }
    while (!yol.empty() && (yol.front() == ' ' || yol.front() == '"')) yol.erase(0, 1);
    while (!yol.empty() && (yol.back() == ' ' || yol.back() == '"')) yol.pop_back();
    if (yol.empty()) return {"no path to show", 0};
    if (sec && g_getenv("DBUS_SESSION_BUS_ADDRESS")) {
      if (GDBusConnection* b = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        gchar* uri = g_filename_to_uri(yol.c_str(), nullptr, nullptr);
        if (uri) {
          const gchar* uriler[] = {uri, nullptr};
          GVariant* r = g_dbus_connection_call_sync(b, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                    "org.freedesktop.FileManager1", "ShowItems",
                                                    g_variant_new("(^ass)", uriler, ""), nullptr,
                                                    G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, nullptr);
          g_free(uri);
          if (r) {
            g_variant_unref(r);
            g_object_unref(b);
            return {};
          }
        }
        g_object_unref(b);
      }
    }
    std::string klasor = yol;
    if (sec) {
      gchar* k = g_path_get_dirname(yol.c_str());
      klasor = k;
      g_free(k);
    }
    gchar* uri = g_filename_to_uri(klasor.c_str(), nullptr, nullptr);
    if (!uri) return {"not an absolute path: " + klasor, 0};
    GError* e = nullptr;
    bool tamam = g_app_info_launch_default_for_uri(uri, nullptr, &e);
    g_free(uri);
    return tamam ? platform::SurecSonucu{} : platform::SurecSonucu{gHata(e), 0};
  }
  // Anything else is a real program, found on the search path or not at all.
  std::vector<gchar*> argv;
  argv.push_back(const_cast<gchar*>(istek.program.c_str()));
  for (const auto& s : a) argv.push_back(const_cast<gchar*>(s.c_str()));
  argv.push_back(nullptr);
  int bayrak = G_SPAWN_SEARCH_PATH;
  if (istek.gizli) bayrak |= G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL;
  GError* e = nullptr;
  if (!istek.bekle) {
    if (!g_spawn_async(nullptr, argv.data(), nullptr, GSpawnFlags(bayrak), nullptr, nullptr, nullptr, &e))
      return {gHata(e), 0};
    return {};
  }
  int durum = 0;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, GSpawnFlags(bayrak | G_SPAWN_CHILD_INHERITS_STDIN), nullptr, nullptr,
                    nullptr, nullptr, &durum, &e))
    return {gHata(e), 0};
  if (WIFEXITED(durum)) return {"", WEXITSTATUS(durum)};
  return {"", 128 + (WIFSIGNALED(durum) ? WTERMSIG(durum) : 0)};
}

// ---- Environment and files ----

std::string GtkArka::evKlasoru() {
  const char* v = std::getenv("HOME");
  return v && *v ? v : g_get_home_dir();
}

std::string GtkArka::geciciKlasor() {
  const char* v = std::getenv("TMPDIR");
  return v && *v ? v : "/tmp";
}

// ---- The message queue ----

uint32_t GtkArka::GetCurrentThreadId() { return static_cast<uint32_t>(::syscall(SYS_gettid)); }

void GtkArka::kuyrugaKoy(const platform::MSG& m) {
  kuyruk_.koy(m);
  // The UI thread may be asleep in the GLib loop; the wake-up stays pending if it is not.
  g_main_context_wakeup(g_main_context_default());
}

bool GtkArka::PostMessage(HWND h, uint32_t mesaj, uintptr_t w, intptr_t l) {
  if (!IsWindow(h)) return false;
  kuyrugaKoy({h, mesaj, w, l});
  return true;
}

bool GtkArka::PostThreadMessage(uint32_t iplik, uint32_t mesaj, uintptr_t w, intptr_t l) {
  if (iplik != uiIplik_) return false;  // only the UI thread has a queue
  kuyrugaKoy({0, mesaj, w, l});
  return true;
}

void GtkArka::PostQuitMessage(int kod) { kuyruk_.cikisIste(kod); }

int GtkArka::GetMessage(platform::MSG& m) {
  for (;;) {
    if (auto r = kuyruk_.al(m)) return *r ? 1 : 0;
    g_main_context_iteration(nullptr, TRUE);
  }
}

HWND GtkArka::GetAncestorRoot(HWND h) { return h; }
bool GtkArka::IsDialogMessage(HWND, const platform::MSG&) { return false; }
void GtkArka::TranslateMessage(const platform::MSG&) {}

intptr_t GtkArka::DispatchMessage(const platform::MSG& m) {
  if (m.hwnd == 0) {
    if (m.message == ORTAM_TAMAM && olaylar_) olaylar_->EnvironmentCompleted(0);
    if (m.message == DENETCI_TAMAM && olaylar_) olaylar_->CreateCoreWebView2ControllerCompleted(0);
    return 0;
  }
  if (!bizimPencere(m.hwnd)) return 0;
  return yordamCagir(m.message, m.wParam, m.lParam);
}

intptr_t GtkArka::DefWindowProc(HWND, uint32_t, uintptr_t, intptr_t) { return 0; }

// ---- The window ----

bool GtkArka::bizimPencere(HWND h) const { return h == PENCERE && pencere_ != nullptr; }

intptr_t GtkArka::yordamCagir(uint32_t mesaj, uintptr_t w, intptr_t l) {
  if (!yordam_ || !pencere_) return 0;
  return yordam_(PENCERE, mesaj, w, l);
}

void GtkArka::RegisterClass(const char16_t*, platform::WNDPROC yordam, int) {
  yordam_ = yordam;
  if (!sinifSimgeleri_.empty()) return;
  // The class icon is the brand icon compiled into the program, at the sizes desktops ask for.
  auto ico = gomulu::dosya("simge/zenira.ico");
  if (!ico) return;
  for (int boy : {16, 24, 32, 48, 64, 128, 256})
    if (GdkPixbuf* p = icoResmi(*ico, boy)) sinifSimgeleri_.push_back(p);
}

HWND GtkArka::CreateWindow(const char16_t*, const char16_t* baslik, uint32_t stil, int x, int y, int genislik,
                           int yukseklik) {
  if (pencere_) return 0;  // one window per process
  stil_ = stil;
  pencere_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* p = GTK_WINDOW(pencere_);
  gtk_window_set_title(p, u8(baslik).c_str());
  gtk_window_set_default_size(p, std::max(1, genislik), std::max(1, yukseklik));
  if (x != INT32_MIN && y != INT32_MIN) gtk_window_move(p, x, y);  // INT32_MIN: CW_USEDEFAULT
  x_ = x == INT32_MIN ? 0 : x;
  y_ = y == INT32_MIN ? 0 : y;
  genislik_ = genislik;
  yukseklik_ = yukseklik;
  normal_ = {x_, y_, x_ + genislik, y_ + yukseklik};
  if (!sinifSimgeleri_.empty()) {
    GList* liste = nullptr;
    for (auto* s : sinifSimgeleri_) liste = g_list_append(liste, s);
    gtk_window_set_icon_list(p, liste);
    g_list_free(liste);
  }

  // The brand background until the page paints.
  GdkRGBA r = arkaPlanRengi(std::getenv("WEBVIEW2_DEFAULT_BACKGROUND_COLOR"));
  css_ = gtk_css_provider_new();
  gchar* renk = gdk_rgba_to_string(&r);
  std::string css = std::string("window { background-color: ") + renk + "; }";
  g_free(renk);
  gtk_css_provider_load_from_data(css_, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(pencere_), GTK_STYLE_PROVIDER(css_),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

  g_signal_connect(pencere_, "delete-event", G_CALLBACK(silmeOlayi), this);
  g_signal_connect(pencere_, "destroy", G_CALLBACK(yokEdildi), this);
  g_signal_connect(pencere_, "configure-event", G_CALLBACK(yapilandirmaOlayi), this);
  g_signal_connect(pencere_, "window-state-event", G_CALLBACK(durumOlayi), this);
  g_signal_connect(pencere_, "notify::is-active", G_CALLBACK(etkinlikDegisti), this);
  {
    std::lock_guard<std::mutex> k(kopyaM_);
    kopya_.var = true;
  }
  kopyaGuncelle();
  sinirlariUygula();
  return PENCERE;
}

int GtkArka::GetSystemMetrics(int indeks) {
  GdkMonitor* m = birincilMonitor();
  if (!m) return 0;
  GdkRectangle g;
  gdk_monitor_get_geometry(m, &g);
  if (indeks == platform::SM_CXSCREEN) return g.width;
  if (indeks == platform::SM_CYSCREEN) return g.height;
  return 0;
}

bool GtkArka::pencereYoneticisiYok() const {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* d = ekran();
  if (d && GDK_IS_X11_DISPLAY(d))
    return !gdk_x11_screen_supports_net_wm_hint(gdk_display_get_default_screen(d),
                                                gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_VERT"));
#endif
  return false;
}

RECT GtkArka::simdikiDikdortgen() const { return {x_, y_, x_ + genislik_, y_ + yukseklik_}; }

RECT GtkArka::calismaAlani(const RECT& r) const {
  platform::monitor b;
  auto* self = const_cast<GtkArka*>(this);
  if (self->GetMonitorInfo(self->MonitorFromRect(r, platform::MONITOR_DEFAULTTONEAREST), b))
    return {b.WL, b.WT, b.WR, b.WB};
  return r;
}

// Positions are those of the outer window (the frame's origin, which
// gtk_window_move also takes); sizes are GTK's window sizes.
void GtkArka::tasiBoyutla(const RECT& r) {
  GtkWindow* p = GTK_WINDOW(pencere_);
  gtk_window_move(p, r.left, r.top);
  int g = std::max(1, r.right - r.left), y = std::max(1, r.bottom - r.top);
  if (gtk_widget_get_visible(pencere_))
    gtk_window_resize(p, g, y);
  else
    gtk_window_set_default_size(p, g, y);
  x_ = r.left;
  y_ = r.top;
  genislik_ = g;
  yukseklik_ = y;
}

void GtkArka::buyut() {
  if (pencereYoneticisiYok()) {
    // No window manager: fill the work area ourselves and remember that it is a maximised state.
    RECT n = normal_;
    kendiBuyuttu_ = true;
    tasiBoyutla(calismaAlani(n));
    normal_ = n;
  } else {
    buyutmeBekleniyor_ = true;
    gtk_window_maximize(GTK_WINDOW(pencere_));
  }
  kopyaGuncelle();
}

void GtkArka::normaleDon() {
  if (kendiBuyuttu_) {
    kendiBuyuttu_ = false;
    tasiBoyutla(normal_);
  }
  if (gdkDurum_ & GDK_WINDOW_STATE_MAXIMIZED) gtk_window_unmaximize(GTK_WINDOW(pencere_));
  if (gdkDurum_ & GDK_WINDOW_STATE_ICONIFIED) gtk_window_deiconify(GTK_WINDOW(pencere_));
  kopyaGuncelle();
}

void GtkArka::goster() {
  sinirlariUygula();
  gtk_widget_show(pencere_);
}

bool GtkArka::ShowWindow(HWND h, int komut) {
  if (!bizimPencere(h)) return false;
  bool onceGorunur = gtk_widget_get_visible(pencere_);
  GtkWindow* p = GTK_WINDOW(pencere_);
  switch (komut) {
    case platform::SW_HIDE:
      gtk_widget_hide(pencere_);
      break;
    case platform::SW_MAXIMIZE:
      buyut();
      goster();
      break;
    case platform::SW_MINIMIZE:
    case platform::SW_SHOWMINIMIZED:
      goster();
      gtk_window_iconify(p);
      break;
    case platform::SW_SHOWNORMAL:
    case platform::SW_RESTORE:
      normaleDon();
      goster();
      break;
    default:  // SW_SHOW and the rest: show in the present state
      goster();
      break;
  }
  kopyaGuncelle();
  return onceGorunur;
}

void GtkArka::UpdateWindow(HWND) {}

// Keyboard focus inside the window belongs to the browser (MoveFocus); the
// window itself has nothing to take it.
void GtkArka::SetFocus(HWND) {}

void GtkArka::DestroyWindow(HWND h) {
  if (bizimPencere(h)) gtk_widget_destroy(pencere_);
}

bool GtkArka::SetWindowText(HWND h, const char16_t* metin) {
  if (!bizimPencere(h)) return false;
  std::string b = u8(metin);
  gtk_window_set_title(GTK_WINDOW(pencere_), b.c_str());
  if (std::getenv("ZENIRA_OLCUM")) {
    // For the start-up benchmark: when the page first set the title.
    std::fprintf(stderr, "zenira-olcum: baslik %s\n", b.c_str());
    std::fflush(stderr);
  }
  return true;
}

intptr_t GtkArka::GetWindowStyle(HWND h) { return bizimPencere(h) ? stil_ : 0; }

void GtkArka::SetWindowStyle(HWND h, intptr_t stil) {
  if (!bizimPencere(h)) return;
  stil_ = stil;
  bool baslikli = (stil & platform::WS_CAPTION) == platform::WS_CAPTION;
  if (baslikli && tamEkran_) {
    tamEkran_ = false;
    if (!pencereYoneticisiYok()) gtk_window_unfullscreen(GTK_WINDOW(pencere_));
  }
  gtk_window_set_decorated(GTK_WINDOW(pencere_), baslikli);
  // The limits are asked of the window procedure once the caller has finished
  // changing them, as Windows asks whenever the window is next sized.
  sinirlariSonraUygula();
}

bool GtkArka::SetWindowPos(HWND h, HWND, int x, int y, int genislik, int yukseklik, uint32_t bayrak) {
  if (!bizimPencere(h)) return false;
  RECT r = simdikiDikdortgen();
  if (!(bayrak & platform::SWP_NOMOVE)) {
    r.right += x - r.left;
    r.bottom += y - r.top;
    r.left = x;
    r.top = y;
  }
  if (!(bayrak & platform::SWP_NOSIZE)) {
    r.right = r.left + genislik;
    r.bottom = r.top + yukseklik;
  }
  bool baslikli = (stil_ & platform::WS_CAPTION) == platform::WS_CAPTION;
  bool monitorGibi = false;
  if (!baslikli && !(bayrak & platform::SWP_NOSIZE) && ekran()) {
    int n = gdk_display_get_n_monitors(ekran());
    for (int i = 0; i < n; ++i) {
      GdkRectangle g;
      gdk_monitor_get_geometry(gdk_display_get_monitor(ekran(), i), &g);
      RECT m = dikdortgen(g);
      if (m.left == r.left && m.top == r.top && m.right == r.right && m.bottom == r.bottom) monitorGibi = true;
    }
  }
  if (monitorGibi) {
    // A borderless window over a whole monitor is full screen.
    tamEkran_ = true;
    kendiBuyuttu_ = false;
    tasiBoyutla(r);
    if (!pencereYoneticisiYok()) gtk_window_fullscreen(GTK_WINDOW(pencere_));
  } else if (!(bayrak & platform::SWP_NOMOVE) || !(bayrak & platform::SWP_NOSIZE)) {
    tasiBoyutla(r);
  }
  sinirlariUygula();
  kopyaGuncelle();
  return true;
}

platform::RECT GtkArka::AdjustWindowRect(RECT r, uint32_t) {
  // Window sizes here are GTK's, decorations included where the client draws them.
  return r;
}

void GtkArka::sinirlariSonraUygula() {
  if (sinirBekliyor_) return;
  sinirBekliyor_ = true;
  g_idle_add(sinirBosta, this);
}

gboolean GtkArka::sinirBosta(gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  s->sinirBekliyor_ = false;
  if (s->pencere_) s->sinirlariUygula();
  return G_SOURCE_REMOVE;
}

// WM_GETMINMAXINFO and the sizing frame become GTK's geometry hints.
void GtkArka::sinirlariUygula() {
  if (!pencere_) return;
  platform::MINMAXINFO mmi;
  mmi.ptMaxTrackSize = {INT32_MAX, INT32_MAX};
  mmi.ptMaxSize = {INT32_MAX, INT32_MAX};
  yordamCagir(platform::WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&mmi));
  GdkGeometry g{};
  int bayrak = 0;
  bool boyutlanir = (stil_ & platform::WS_THICKFRAME) != 0;
  if (!boyutlanir && !tamEkran_) {
    g.min_width = g.max_width = genislik_;
    g.min_height = g.max_height = yukseklik_;
    bayrak = GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE;
  } else {
    if (mmi.ptMinTrackSize.x > 0 && mmi.ptMinTrackSize.y > 0) {
      g.min_width = mmi.ptMinTrackSize.x;
      g.min_height = mmi.ptMinTrackSize.y;
      bayrak |= GDK_HINT_MIN_SIZE;
    }
    if (mmi.ptMaxTrackSize.x < INT32_MAX && mmi.ptMaxTrackSize.y < INT32_MAX) {
      g.max_width = mmi.ptMaxTrackSize.x;
      g.max_height = mmi.ptMaxTrackSize.y;
      bayrak |= GDK_HINT_MAX_SIZE;
    }
  }
  gtk_window_set_geometry_hints(GTK_WINDOW(pencere_), nullptr, &g, GdkWindowHints(bayrak));
  // GTK keeps the size it was given; bring it within the new limits as Windows would.
  if (bayrak & GDK_HINT_MIN_SIZE) {
    genislik_ = std::max(genislik_, g.min_width);
    yukseklik_ = std::max(yukseklik_, g.min_height);
  }
  if (bayrak & GDK_HINT_MAX_SIZE) {
    genislik_ = std::min(genislik_, g.max_width);
    yukseklik_ = std::min(yukseklik_, g.max_height);
  }
}

bool GtkArka::GetWindowPlacement(HWND h, platform::yerlesim& y) {
  std::lock_guard<std::mutex> k(kopyaM_);
  if (h != PENCERE || !kopya_.var) return false;
  y.Length = 44;
  y.Flags = 0;
  y.ShowCmd = kopya_.showCmd;
  y.MinX = y.MinY = y.MaxX = y.MaxY = 0;
  y.L = kopya_.normal.left;
  y.T = kopya_.normal.top;
  y.R = kopya_.normal.right;
  y.B = kopya_.normal.bottom;
  return true;
}

bool GtkArka::SetWindowPlacement(HWND h, const platform::yerlesim& y) {
  if (!bizimPencere(h)) return false;
  RECT r{y.L, y.T, y.R, y.B};
  bool buyuk = (gdkDurum_ & GDK_WINDOW_STATE_MAXIMIZED) || kendiBuyuttu_;
  if (y.ShowCmd == platform::SW_SHOWMAXIMIZED) {
    // Where the window goes when it is restored later.
    if (!buyuk) tasiBoyutla(r);
    normal_ = r;
    if (!buyuk) buyut();
  } else {
    normaleDon();
    tasiBoyutla(r);
    normal_ = r;
  }
  goster();
  if (y.ShowCmd == platform::SW_SHOWMINIMIZED) gtk_window_iconify(GTK_WINDOW(pencere_));
  kopyaGuncelle();
  return true;
}

platform::HMONITOR GtkArka::MonitorFromRect(const RECT& r, uint32_t bayrak) {
  GdkDisplay* d = ekran();
  if (!d) return 0;
  int n = gdk_display_get_n_monitors(d);
  int enIyi = -1;
  int64_t enBuyuk = 0, enYakin = INT64_MAX;
  int yakin = -1;
  for (int i = 0; i < n; ++i) {
    GdkRectangle g;
    gdk_monitor_get_geometry(gdk_display_get_monitor(d, i), &g);
    RECT m = dikdortgen(g);
    int64_t a = kesisimAlani(r, m);
    if (a > enBuyuk) {
      enBuyuk = a;
      enIyi = i;
    }
    int64_t u = uzaklik(r, m);
    if (u < enYakin) {
      enYakin = u;
      yakin = i;
    }
  }
  if (enIyi >= 0) return static_cast<platform::HMONITOR>(enIyi + 1);
  if (bayrak == platform::MONITOR_DEFAULTTONULL) return 0;
  if (bayrak == platform::MONITOR_DEFAULTTONEAREST && yakin >= 0) return static_cast<platform::HMONITOR>(yakin + 1);
  // MONITOR_DEFAULTTOPRIMARY
  GdkMonitor* b = birincilMonitor();
  for (int i = 0; i < n; ++i)
    if (gdk_display_get_monitor(d, i) == b) return static_cast<platform::HMONITOR>(i + 1);
  return 0;
}

platform::HMONITOR GtkArka::MonitorFromWindow(HWND h, uint32_t bayrak) {
  if (!bizimPencere(h)) return 0;
  return MonitorFromRect(simdikiDikdortgen(), bayrak);
}

bool GtkArka::GetMonitorInfo(platform::HMONITOR hm, platform::monitor& bilgi) {
  GdkMonitor* m = monitorAl(hm);
  if (!m) return false;
  GdkRectangle g, c;
  gdk_monitor_get_geometry(m, &g);
  gdk_monitor_get_workarea(m, &c);
  bilgi.ML = g.x;
  bilgi.MT = g.y;
  bilgi.MR = g.x + g.width;
  bilgi.MB = g.y + g.height;
  bilgi.WL = c.x;
  bilgi.WT = c.y;
  bilgi.WR = c.x + c.width;
  bilgi.WB = c.y + c.height;
  bilgi.Flags = m == birincilMonitor() ? 1 : 0;  // MONITORINFOF_PRIMARY
  return true;
}

bool GtkArka::IsWindow(HWND h) {
  std::lock_guard<std::mutex> k(kopyaM_);
  return h == PENCERE && kopya_.var;
}

RECT GtkArka::GetClientRect(HWND h) {
  if (!bizimPencere(h)) return {};
  return {0, 0, genislik_, yukseklik_};
}

bool GtkArka::DwmVar() { return true; }

void GtkArka::DwmSetWindowAttribute(HWND, uint32_t ozellik, uint32_t deger) {
  // Dark mode: the theme's dark variant. Caption colours have no GTK counterpart.
  if (ozellik == 20 || ozellik == 19)
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", deger != 0, nullptr);
}

platform::HICON GtkArka::LoadIconFile(const char16_t* yol, int boy) {
  std::string y = u8(yol);
  if (y.empty() || boy <= 0) return 0;
  auto veri = dosyaOku(y);
  GdkPixbuf* p = veri ? icoResmi(*veri, boy) : nullptr;
  // Other image files, which gdk-pixbuf reads itself.
  if (!p) p = gdk_pixbuf_new_from_file_at_size(y.c_str(), boy, boy, nullptr);
  // Icons live as long as the process, like the window.
  return reinterpret_cast<platform::HICON>(p);
}

void GtkArka::SetIcon(HWND h, uintptr_t tur, platform::HICON simge) {
  if (!bizimPencere(h) || !simge) return;
  auto* p = reinterpret_cast<GdkPixbuf*>(simge);
  (tur == platform::ICON_BIG ? buyukSimge_ : kucukSimge_) = p;
  // The sizes between as well: X11 desktops drop the large image when it does
  // not fit in the window property, and scale the small one up badly.
  GList* liste = nullptr;
  if (kucukSimge_) liste = g_list_append(liste, g_object_ref(kucukSimge_));
  if (buyukSimge_) {
    for (int boy : {48, 64, 128})
      if (gdk_pixbuf_get_width(buyukSimge_) > boy)
        liste = g_list_append(liste, gdk_pixbuf_scale_simple(buyukSimge_, boy, boy, GDK_INTERP_BILINEAR));
    liste = g_list_append(liste, g_object_ref(buyukSimge_));
  }
  gtk_window_set_icon_list(GTK_WINDOW(pencere_), liste);
  g_list_free_full(liste, g_object_unref);
}

// ---- Window events, turned into the messages Windows would send ----

gboolean GtkArka::silmeOlayi(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<GtkArka*>(self)->yordamCagir(platform::WM_CLOSE, 0, 0);
  return TRUE;  // the window procedure decides: it destroys the window or not
}

void GtkArka::yokEdildi(GtkWidget*, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  {
    std::lock_guard<std::mutex> k(s->kopyaM_);
    s->kopya_.var = false;
  }
  s->tarayici_ = nullptr;  // destroyed with its window
  s->yordamCagir(platform::WM_DESTROY, 0, 0);
  s->pencere_ = nullptr;
}

gboolean GtkArka::yapilandirmaOlayi(GtkWidget* w, GdkEventConfigure*, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  int x, y, g, h;
  gtk_window_get_position(GTK_WINDOW(w), &x, &y);
  gtk_window_get_size(GTK_WINDOW(w), &g, &h);
  bool tasindi = x != s->x_ || y != s->y_;
  bool boyutlandi = g != s->genislik_ || h != s->yukseklik_;
  s->x_ = x;
  s->y_ = y;
  s->genislik_ = g;
  s->yukseklik_ = h;
  bool normalDurum =
      !s->tamEkran_ && !s->kendiBuyuttu_ && !s->buyutmeBekleniyor_ &&
      !(s->gdkDurum_ & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_FULLSCREEN));
  if (normalDurum) s->normal_ = {x, y, x + g, y + h};
  s->kopyaGuncelle();
  if (tasindi) s->yordamCagir(platform::WM_MOVE, 0, ikiliParametre(x, y));
  if (boyutlandi) {
    uintptr_t tur = (s->gdkDurum_ & GDK_WINDOW_STATE_MAXIMIZED) || s->kendiBuyuttu_ ? SIZE_MAXIMIZED : SIZE_RESTORED;
    s->yordamCagir(platform::WM_SIZE, tur, ikiliParametre(g, h));
  }
  return FALSE;
}

gboolean GtkArka::durumOlayi(GtkWidget*, GdkEventWindowState* o, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  s->gdkDurum_ = o->new_window_state;
  if (o->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) s->buyutmeBekleniyor_ = false;
  s->kopyaGuncelle();
  if (o->changed_mask & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_ICONIFIED)) {
    uintptr_t tur = (o->new_window_state & GDK_WINDOW_STATE_ICONIFIED)   ? SIZE_MINIMIZED
                    : (o->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) ? SIZE_MAXIMIZED
                                                                         : SIZE_RESTORED;
    s->yordamCagir(platform::WM_SIZE, tur, ikiliParametre(s->genislik_, s->yukseklik_));
  }
  return FALSE;
}

void GtkArka::etkinlikDegisti(GObject* w, GParamSpec*, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  bool etkin = gtk_window_is_active(GTK_WINDOW(w));
  if (etkin == s->etkin_) return;
  s->etkin_ = etkin;
  s->yordamCagir(platform::WM_ACTIVATE, etkin ? 1 : 0, 0);
}

void GtkArka::kopyaGuncelle() {
  uint32_t komut = platform::SW_SHOWNORMAL;
  if (gdkDurum_ & GDK_WINDOW_STATE_ICONIFIED)
    komut = platform::SW_SHOWMINIMIZED;
  else if ((gdkDurum_ & GDK_WINDOW_STATE_MAXIMIZED) || kendiBuyuttu_)
    komut = platform::SW_SHOWMAXIMIZED;
  std::lock_guard<std::mutex> k(kopyaM_);
  kopya_.showCmd = komut;
  kopya_.normal = normal_;
}

// ---- The browser ----

platform::OrtamSonucu GtkArka::CreateCoreWebView2Environment(const char16_t* veriKlasoru,
                                                             platform::TarayiciOlaylari* olaylar) {
  olaylar_ = olaylar;
  veriKlasoru_ = u8(veriKlasoru);
  if (!baglam_) {
    WebKitWebsiteDataManager* veri = nullptr;
    if (!veriKlasoru_.empty()) {
      std::string onbellek = veriKlasoru_ + "/onbellek";
      veri = webkit_website_data_manager_new("base-data-directory", veriKlasoru_.c_str(), "base-cache-directory",
                                             onbellek.c_str(), nullptr);
    } else {
      veri = webkit_website_data_manager_new(nullptr);
    }
    baglam_ = webkit_web_context_new_with_website_data_manager(veri);
    g_object_unref(veri);
    // Page text gets a real origin of its own, so its local storage lasts.
    webkit_web_context_register_uri_scheme(baglam_, "zenira", yerelIstek, this, nullptr);
    WebKitSecurityManager* g = webkit_web_context_get_security_manager(baglam_);
    webkit_security_manager_register_uri_scheme_as_secure(g, "zenira");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(g, "zenira");
    icerik_ = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_in_world(icerik_, "zenira", KOPRU_DUNYASI);
    g_signal_connect(icerik_, "script-message-received::zenira", G_CALLBACK(betikMesaji), this);
    webkit_user_content_manager_register_script_message_handler_in_world(icerik_, "zeniraBaski", KOPRU_DUNYASI);
    g_signal_connect(icerik_, "script-message-received::zeniraBaski", G_CALLBACK(baskiKurallari), this);
    betikEkle(icerik_, KOPRU_DINLEYICI, KOPRU_DUNYASI);
    betikEkle(icerik_, yazdirmaDinleyicisi().c_str(), KOPRU_DUNYASI, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES);
    betikEkle(icerik_, MESAJ_KOPRUSU, nullptr);
    betikEkle(icerik_, YAZDIRMA_KOPRUSU, nullptr, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES);
    WebKitUserStyleSheet* st = webkit_user_style_sheet_new(BASKI_STILI, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                           WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(icerik_, st);
    webkit_user_style_sheet_unref(st);
  }
  kuyrugaKoy({0, ORTAM_TAMAM, 0, 0});
  return {};
}

uint32_t GtkArka::CreateCoreWebView2Controller(HWND h) {
  if (!bizimPencere(h) || !baglam_) return E_FAIL;  // no window to put it in
  if (!tarayici_) {
    // WebView2's additional browser arguments: only the autoplay policy has a WebKit counterpart.
    const char* ek = std::getenv("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS");
    bool otomatikOynat = ek && std::strstr(ek, "--autoplay-policy=no-user-gesture-required");
    WebKitWebsitePolicies* kurallar = webkit_website_policies_new_with_policies(
        "autoplay", otomatikOynat ? WEBKIT_AUTOPLAY_ALLOW : WEBKIT_AUTOPLAY_ALLOW_WITHOUT_SOUND, nullptr);
    tarayici_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", baglam_, "user-content-manager",
                                             icerik_, "website-policies", kurallar, nullptr));
    g_object_unref(kurallar);
    GdkRGBA r = arkaPlanRengi(std::getenv("WEBVIEW2_DEFAULT_BACKGROUND_COLOR"));
    webkit_web_view_set_background_color(tarayici_, &r);
    g_signal_connect(tarayici_, "permission-request", G_CALLBACK(izinIstegi), this);
    g_signal_connect(tarayici_, "context-menu", G_CALLBACK(baglamMenusu), this);
    g_signal_connect(tarayici_, "load-changed", G_CALLBACK(yuklemeDegisti), this);
    g_signal_connect(tarayici_, "load-failed", G_CALLBACK(yuklemeBasarisiz), this);
    g_signal_connect(tarayici_, "print", G_CALLBACK(yazdirmaIstegi), this);
    g_signal_connect(tarayici_, "web-process-terminated", G_CALLBACK(sayfaSureciBitti), this);
    tarayiciAyarlariniUygula();
    gtk_container_add(GTK_CONTAINER(pencere_), GTK_WIDGET(tarayici_));
    gtk_widget_show(GTK_WIDGET(tarayici_));
  }
  kuyrugaKoy({0, DENETCI_TAMAM, 0, 0});
  return 0;
}

void GtkArka::SubscribeEvents() { olaylarAcik_ = true; }

// WebKit's web process is the page's renderer; the program itself is the browser.
void GtkArka::sayfaSureciBitti(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  if (s->olaylarAcik_ && s->olaylar_) s->olaylar_->ProcessFailed(platform::PROCESS_FAILED_RENDER_PROCESS_EXITED);
}

void GtkArka::Reload() {
  if (tarayici_) webkit_web_view_reload(tarayici_);
}

uint32_t GtkArka::GetSettings() { return tarayici_ ? 0 : E_FAIL; }

bool gpuVar(const std::string& dri) {
  const char* yazilim = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (yazilim && *yazilim && std::strcmp(yazilim, "0") != 0) return false;
  GDir* d = g_dir_open(dri.c_str(), 0, nullptr);
  if (!d) return false;
  bool var = false;
  while (const char* ad = g_dir_read_name(d))
    if (g_str_has_prefix(ad, "renderD")) var = true;
  g_dir_close(d);
  return var;
}

void GtkArka::tarayiciAyarlariniUygula() {
  if (!tarayici_) return;
  WebKitSettings* a = webkit_web_view_get_settings(tarayici_);
  webkit_settings_set_enable_developer_extras(a, gelistiriciAraclari_);
  webkit_settings_set_enable_back_forward_navigation_gestures(a, FALSE);
  // Composited on a CPU-emulated GPU, a full-screen frame took 0.2-0.5 s on a small
  // machine (a kiosk's scan result half a second late); drawn directly, one or two frames.
  if (!gpuVar()) webkit_settings_set_hardware_acceleration_policy(a, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

uint32_t GtkArka::PutSetting(platform::TarayiciAyari ayar, bool deger) {
  if (!tarayici_) return E_FAIL;
  using A = platform::TarayiciAyari;
  switch (ayar) {
    case A::AreDefaultContextMenusEnabled:
      baglamMenusuAcik_ = deger;
      break;
    case A::AreDevToolsEnabled:
      gelistiriciAraclari_ = deger;
      break;
    // WebKitGTK has no status bar, zoom control, browser keys or swipe navigation
    // of its own to switch off.
    default:
      break;
  }
  tarayiciAyarlariniUygula();
  return 0;
}

void GtkArka::Navigate(const char16_t* adres) {
  if (tarayici_) webkit_web_view_load_uri(tarayici_, u8(adres).c_str());
}

// The text is served at the page-text address, so the page has a stable origin
// (local storage works) and a reload shows it again.
void GtkArka::NavigateToString(const char16_t* html) {
  if (!tarayici_) return;
  yerelHtml_ = u8(html);
  webkit_web_view_load_uri(tarayici_, YEREL_ADRES);
}

std::string GtkArka::sayfaMetniAdresi() { return YEREL_ADRES; }
std::string GtkArka::govdeAdresi() { return GOVDE_ADRESI; }

namespace {

// The request's body, read up to one byte past the limit (the engine hands it over
// from memory; reading stops there, whatever the page sent).
void govdeOku(WebKitURISchemeRequest* istek, platform::GovdeIstegi& i) {
  GInputStream* akis = webkit_uri_scheme_request_get_http_body(istek);
  if (!akis) return;
  char parca[1 << 16];
  for (;;) {
    gssize n = g_input_stream_read(akis, parca, sizeof parca, nullptr, nullptr);
    if (n <= 0) break;
    if (i.govde.size() + static_cast<size_t>(n) > platform::EN_BUYUK_GOVDE) {
      i.govdeFazla = true;
      std::string().swap(i.govde);
      break;
    }
    i.govde.append(parca, static_cast<size_t>(n));
  }
  g_object_unref(akis);
}

}  // namespace

// A request of the page to the body address: handed to the host as it stands, and
// its answer is the response, body moved into the stream without a copy.
void GtkArka::govdeIstegi(WebKitURISchemeRequest* istek) {
  platform::GovdeIstegi i;
  const gchar* y = webkit_uri_scheme_request_get_http_method(istek);
  i.yontem = y ? y : "GET";
  const gchar* u = webkit_uri_scheme_request_get_uri(istek);
  i.adres = u ? u : "";
  if (SoupMessageHeaders* b = webkit_uri_scheme_request_get_http_headers(istek))
    if (const char* k = soup_message_headers_get_one(b, "Origin")) i.koken = k;
  govdeOku(istek, i);
  platform::GovdeYaniti c;
  if (olaylarAcik_ && olaylar_) c = olaylar_->GovdeIstendi(i);
  auto* govde = new std::string(std::move(c.govde));
  GBytes* veri = g_bytes_new_with_free_func(
      govde->data(), govde->size(), [](gpointer g) { delete static_cast<std::string*>(g); }, govde);
  GInputStream* akis = g_memory_input_stream_new_from_bytes(veri);
  WebKitURISchemeResponse* yanit = webkit_uri_scheme_response_new(akis, static_cast<gint64>(g_bytes_get_size(veri)));
  webkit_uri_scheme_response_set_status(yanit, static_cast<guint>(c.durum), nullptr);
  webkit_uri_scheme_response_set_content_type(yanit, c.tur.c_str());
  SoupMessageHeaders* basliklar = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [ad, deger] : c.basliklar) soup_message_headers_append(basliklar, ad.c_str(), deger.c_str());
  webkit_uri_scheme_response_set_http_headers(yanit, basliklar);
  webkit_uri_scheme_request_finish_with_response(istek, yanit);
  g_object_unref(yanit);
  g_object_unref(akis);
  g_bytes_unref(veri);
}

void GtkArka::yerelIstek(WebKitURISchemeRequest* istek, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  std::string yol = webkit_uri_scheme_request_get_path(istek) ? webkit_uri_scheme_request_get_path(istek) : "";
  const gchar* adres = webkit_uri_scheme_request_get_uri(istek);
  if (adres && std::string_view(adres).starts_with(GOVDE_ADRESI)) {
    s->govdeIstegi(istek);
    return;
  }
  if (yol != "/" && yol != "") {
    GError* e = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", yol.c_str());
    webkit_uri_scheme_request_finish_error(istek, e);
    g_error_free(e);
    return;
  }
  GBytes* b = g_bytes_new(s->yerelHtml_.data(), s->yerelHtml_.size());
  GInputStream* akis = g_memory_input_stream_new_from_bytes(b);
  webkit_uri_scheme_request_finish(istek, akis, static_cast<gint64>(s->yerelHtml_.size()), "text/html; charset=utf-8");
  g_object_unref(akis);
  g_bytes_unref(b);
}

void GtkArka::AddScriptToExecuteOnDocumentCreated(const char16_t* betik) {
  if (!icerik_) return;
  std::string b = u8(betik);
  WebKitUserScript* k = webkit_user_script_new(b.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(icerik_, k);
  webkit_user_script_unref(k);
}

void GtkArka::ExecuteScript(const char16_t* betik) {
  if (!tarayici_) return;
  std::string b = u8(betik);
  webkit_web_view_evaluate_javascript(tarayici_, b.c_str(), static_cast<gssize>(b.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

// The browser fills the window as its only child; GTK keeps it at the window's size.
void GtkArka::PutBounds(const RECT&) {}

void GtkArka::MoveFocus() {
  if (tarayici_) gtk_widget_grab_focus(GTK_WIDGET(tarayici_));
}

void GtkArka::NotifyParentWindowPositionChanged() {}

void GtkArka::betikMesaji(WebKitUserContentManager*, WebKitJavascriptResult* sonuc, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  if (!s->olaylarAcik_ || !s->olaylar_) return;
  JSCValue* v = webkit_javascript_result_get_js_value(sonuc);
  if (!jsc_value_is_object(v)) return;
  auto alan = [v](const char* ad) -> std::optional<std::string> {
    JSCValue* d = jsc_value_object_get_property(v, ad);
    std::optional<std::string> o;
    if (d && jsc_value_is_string(d)) {
      gchar* t = jsc_value_to_string(d);
      o = t ? t : "";
      g_free(t);
    }
    if (d) g_object_unref(d);
    return o;
  };
  auto metin = alan("metin"), kaynak = alan("kaynak");
  if (metin && kaynak) s->olaylar_->MessageReceived(*metin, *kaynak);
}

void GtkArka::baskiKurallari(WebKitUserContentManager*, WebKitJavascriptResult* sonuc, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  JSCValue* v = webkit_javascript_result_get_js_value(sonuc);
  if (!jsc_value_is_string(v)) return;
  gchar* metin = jsc_value_to_string(v);
  std::optional<baski::Rapor> r = baski::raporCoz(metin ? metin : "");
  g_free(metin);
  if (!r) return;
  // Test hook: ZENIRA_BASKI_RAPOR_GECIKMESI=<ms> holds the first report of the
  // process back that long, as a loaded machine may, so that it comes in late.
  static bool gecikti = false;
  const char* gecikme = std::getenv("ZENIRA_BASKI_RAPOR_GECIKMESI");
  if (gecikme && *gecikme && !gecikti) {
    gecikti = true;
    struct Geciken {
      GtkArka* s;
      baski::Rapor r;
    };
    g_timeout_add(
        static_cast<guint>(std::strtoul(gecikme, nullptr, 10)),
        [](gpointer p) -> gboolean {
          auto* g = static_cast<Geciken*>(p);
          g->s->raporlar_.geldi(std::move(g->r));
          delete g;
          return G_SOURCE_REMOVE;
        },
        new Geciken{s, std::move(*r)});
    return;
  }
  s->raporlar_.geldi(std::move(*r));
}

namespace {

// How long a print request waits for its report, which is posted just before it on
// a channel of its own and now and then comes in just after it. The page stays
// inside print() meanwhile.
constexpr int RAPOR_BEKLEME_MS = 500;

// GTK's file printer, by the name it has in this locale.
const char* dosyaYazicisi() { return g_dgettext("gtk30", "Print to File"); }

// Unattended, the engine's own print dialog (the only way the engine prints a frame
// rather than the top document) is answered as a user would: "Print" once it shows
// the file printer the settings name. A dialog that never gets there is cancelled
// after a minute, so that no run waits on it for ever.
void diyaloguYanitla() {
  g_timeout_add(
      50,
      [](gpointer p) -> gboolean {
        auto* son = static_cast<gint64*>(p);
        GType tur = g_type_from_name("GtkPrintUnixDialog");
        GtkWidget* diyalog = nullptr;
        GList* pencereler = gtk_window_list_toplevels();
        for (GList* l = pencereler; l && tur; l = l->next)
          if (G_TYPE_CHECK_INSTANCE_TYPE(l->data, tur) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
            diyalog = GTK_WIDGET(l->data);
        g_list_free(pencereler);
        bool hazir = false;
        if (diyalog) {
          GObject* yazici = nullptr;
          g_object_get(diyalog, "selected-printer", &yazici, nullptr);
          gchar* ad = nullptr;
          if (yazici) g_object_get(yazici, "name", &ad, nullptr);
          hazir = ad && std::strcmp(ad, dosyaYazicisi()) == 0;
          g_free(ad);
          if (yazici) g_object_unref(yazici);
        }
        if (hazir || g_get_monotonic_time() > *son) {
          if (!hazir) std::fprintf(stderr, "zenira: the print dialog did not offer the file printer; cancelled\n");
          if (diyalog) gtk_dialog_response(GTK_DIALOG(diyalog), hazir ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
          delete son;
          return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
      },
      new gint64(g_get_monotonic_time() + 60 * G_TIME_SPAN_SECOND));
}

}  // namespace

// The page's paper goes to the print operation: selected in the dialog, which
// still lets the user choose another printer and paper. The top document is printed
// here; a frame, or a print whose report never came (a frame of another origin),
// keeps the engine's own course, through its dialog, with that paper if any.
// ZENIRA_BASKI_DOSYASI names a PDF file to print to with no dialog, for tests
// and unattended runs.
gboolean GtkArka::yazdirmaIstegi(WebKitWebView*, WebKitPrintOperation* islem, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  const double baslangic = static_cast<double>(g_get_real_time()) / 1000;
  const gint64 son = g_get_monotonic_time() + RAPOR_BEKLEME_MS * G_TIME_SPAN_MILLISECOND;
  std::optional<baski::Rapor> rapor;
  while (!(rapor = s->raporlar_.al()) && g_get_monotonic_time() < son) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
  }
  if (!rapor) s->raporlar_.vazgecildi(baslangic, RAPOR_BEKLEME_MS);
  if (rapor) {
    GtkPageSetup* varsayilan = gtk_page_setup_new();
    if (auto k = baski::kagitSec(rapor->kurallar, kagitOku(varsayilan), rapor->sayfaAdi)) {
      GtkPageSetup* kurulum = kagitKur(*k);
      webkit_print_operation_set_page_setup(islem, kurulum);
      g_object_unref(kurulum);
    }
    g_object_unref(varsayilan);
  }

  const char* dosya = std::getenv("ZENIRA_BASKI_DOSYASI");
  const bool gozetimsiz = dosya && *dosya;
  if (gozetimsiz) {
    gchar* uri = g_filename_to_uri(dosya, nullptr, nullptr);
    if (!uri) {
      std::fprintf(stderr, "zenira: ZENIRA_BASKI_DOSYASI is not an absolute path: %s\n", dosya);
      return TRUE;
    }
    GtkPrintSettings* a = gtk_print_settings_new();
    gtk_print_settings_set_printer(a, dosyaYazicisi());
    gtk_print_settings_set(a, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    gtk_print_settings_set(a, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    g_free(uri);
    webkit_print_operation_set_print_settings(islem, a);
    g_object_unref(a);
    g_signal_connect(islem, "failed", G_CALLBACK(baskiHatasi), nullptr);
  }
  if (!rapor || rapor->cerceve) {
    if (gozetimsiz) diyaloguYanitla();
    return FALSE;
  }

  // Printing goes on after the calls below; the operation lives until it has finished.
  auto tut = [](WebKitPrintOperation* i) {
    g_object_ref(i);
    g_signal_connect(i, "finished", G_CALLBACK(g_object_unref), nullptr);
  };
  if (gozetimsiz) {
    tut(islem);
    webkit_print_operation_print(islem);
  } else if (webkit_print_operation_run_dialog(islem, GTK_WINDOW(s->pencere_)) ==
             WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
    tut(islem);
  }
  return TRUE;
}

void GtkArka::baskiHatasi(WebKitPrintOperation*, GError* e, gpointer) {
  std::fprintf(stderr, "zenira: printing failed: %s\n", e ? e->message : "unknown error");
}

gboolean GtkArka::izinIstegi(WebKitWebView*, WebKitPermissionRequest* istek, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  if (!s->olaylarAcik_ || !s->olaylar_) return FALSE;
  // WebView2's permission kinds.
  int tur = 0;
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(istek))
    tur = 6;
  else if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(istek))
    tur = webkit_user_media_permission_is_for_video_device(WEBKIT_USER_MEDIA_PERMISSION_REQUEST(istek)) ? 2 : 1;
  else if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(istek))
    tur = 3;
  else if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(istek))
    tur = 4;
  // WebKit does not tell which frame asks; the top document is the one the user sees.
  if (s->olaylar_->PermissionRequested(tur, s->ustBelge_) != 1) return FALSE;  // the engine's own course
  webkit_permission_request_allow(istek);
  return TRUE;
}

// The engine's error page is dark text with no background of its own; on the
// brand's dark background it could not be read. It gets white, and the next
// page the brand background again.
gboolean GtkArka::yuklemeBasarisiz(WebKitWebView* v, WebKitLoadEvent, gchar*, GError*, gpointer self) {
  static_cast<GtkArka*>(self)->hataSayfasi_ = true;
  GdkRGBA beyaz{1, 1, 1, 1};
  webkit_web_view_set_background_color(v, &beyaz);
  return FALSE;  // the engine shows its error page
}

void GtkArka::yuklemeDegisti(WebKitWebView* v, WebKitLoadEvent olay, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  if (olay == WEBKIT_LOAD_COMMITTED) {
    const gchar* u = webkit_web_view_get_uri(v);
    s->ustBelge_ = u ? u : "";
  }
  if (olay != WEBKIT_LOAD_STARTED) return;
  s->raporlar_.sifirla();  // a report never outlives its document
  if (s->hataSayfasi_) {   // the error page's own load
    s->hataSayfasi_ = false;
    return;
  }
  GdkRGBA r = arkaPlanRengi(std::getenv("WEBVIEW2_DEFAULT_BACKGROUND_COLOR"));
  webkit_web_view_set_background_color(v, &r);
}

gboolean GtkArka::baglamMenusu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer self) {
  return static_cast<GtkArka*>(self)->baglamMenusuAcik_ ? FALSE : TRUE;
}

}  // namespace gtkarka
