// The message queue, the one window and its events turned into the messages
// Windows would send: GTK calls standing in for Win32's.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/gtk/gtk_arka.h"
#include "temel/gomulu.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace gtkarka {

namespace {

using platform::HWND;
using platform::RECT;

// The one window's handle. Any non-zero value would do.
constexpr HWND PENCERE = 1;

// The wParam values of WM_SIZE; yapilandirmaOlayi and durumOlayi choose among them.
constexpr uintptr_t SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;

// Packs two numbers as Windows packs lParam, the first in the low 16 bits and the second in the
// high 16. Each is masked first, so a negative coordinate keeps its 16-bit two's complement form
// and can't spill into the other half: (800, 600) gives 0x02580320 and (-1, 2) gives 0x0002FFFF.
intptr_t ikiliParametre(int dusuk, int yuksek) {
  return static_cast<intptr_t>((static_cast<uint32_t>(yuksek & 0xFFFF) << 16) | static_cast<uint32_t>(dusuk & 0xFFFF));
}

// Right and bottom edges are exclusive, so the comparisons are strict: rectangles that merely
// share an edge do not intersect.
bool kesisir(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

int64_t kesisimAlani(const RECT& a, const RECT& b) {
  if (!kesisir(a, b)) return 0;
  // The first factor is widened to 64 bits so that the product is computed in 64 bits too.
  return int64_t{std::min(a.right, b.right) - std::max(a.left, b.left)} *
         (std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
}

// Squared distance between two rectangles; 0 when they touch.
int64_t uzaklik(const RECT& a, const RECT& b) {
  // The gap along one axis: at most one of the two differences is positive, and 0 stands when the
  // spans overlap or touch. With a.right = 100 and b.left = 130, dx is 30; a vertical gap of 40
  // then gives 900 + 1600 = 2500. The squares are enough for comparing, so no root is taken.
  int64_t dx = std::max<int64_t>({0, int64_t{b.left} - a.right, int64_t{a.left} - b.right});
  int64_t dy = std::max<int64_t>({0, int64_t{b.top} - a.bottom, int64_t{a.top} - b.bottom});
  return dx * dx + dy * dy;
}

RECT dikdortgen(const GdkRectangle& g) { return {g.x, g.y, g.x + g.width, g.y + g.height}; }

GdkDisplay* ekran() { return gdk_display_get_default(); }

// A monitor handle is GDK's monitor index plus one, which leaves 0 free to mean no monitor. The
// index is looked up afresh on each call, so a handle kept while monitors come and go may later
// name another one or none.
GdkMonitor* monitorAl(platform::HMONITOR m) {
  if (m == 0 || !ekran()) return nullptr;
  return gdk_display_get_monitor(ekran(), static_cast<int>(m - 1));
}

// GDK may report no primary monitor, as on Wayland; the first monitor then stands in. The result
// is null without a display or without monitors.
GdkMonitor* birincilMonitor() {
  GdkDisplay* d = ekran();
  if (!d) return nullptr;
  GdkMonitor* m = gdk_display_get_primary_monitor(d);
  return m ? m : gdk_display_get_monitor(d, 0);
}

// One image of an .ico file at a size. gdk-pixbuf's own ICO reader refuses the
// PNG-compressed images that modern icons (ours included) are made of, so the
// directory is read here: the image of that size, else the smallest larger one,
// else the largest, scaled to the size.
GdkPixbuf* icoResmi(std::string_view veri, int boy) {
  // Little-endian reads without a bounds check of their own; each use below relies on the size
  // checks made before it.
  auto u16 = [&](size_t i) {
    return static_cast<unsigned>(static_cast<uint8_t>(veri[i]) | static_cast<uint8_t>(veri[i + 1]) << 8);
  };
  auto u32 = [&](size_t i) { return u16(i) | u16(i + 2) << 16; };
  // The length is tested first because the two reads after it need those bytes. An icon file
  // starts with a zero word and then type 1.
  if (veri.size() < 6 || u16(0) != 0 || u16(2) != 1) return nullptr;
  size_t adet = u16(4);
  // The header is 6 bytes and each directory entry 16, so three images need 54 bytes. Past this
  // line the whole directory can be read.
  if (veri.size() < 6 + 16 * adet) return nullptr;
  int secilen = -1, secilenBoy = 0;
  for (size_t i = 0; i < adet; ++i) {
    size_t g = 6 + 16 * i;
    // The width is stored in one byte, so 256 is written as 0.
    int b = static_cast<uint8_t>(veri[g]) ? static_cast<uint8_t>(veri[g]) : 256;
    size_t uzunluk = u32(g + 8), yer = u32(g + 12);
    // Compared by subtraction, so a huge offset and length can't wrap round in a sum. An entry
    // that points outside the data is skipped and the others still count.
    if (yer > veri.size() || uzunluk > veri.size() - yer) continue;
    // For a size of 32 and entries 16, 48, 64, 24: 16 is taken as the first, 48 replaces it
    // because 16 is too small, 64 loses to the smaller 48, and 24 loses because a large enough
    // image is already held. Of two entries with equal widths the earlier one stays.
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
    // A one-image icon is built: the old header with its count set to 1, the first 12 bytes of the
    // chosen entry, a new offset and the image data. The offset is 22, the 6-byte header plus one
    // 16-byte entry, written low byte first.
    tek.assign(veri.substr(0, 6));
    tek[4] = 1;
    tek[5] = 0;
    tek.append(veri.substr(g, 12));
    for (int k = 0; k < 4; ++k) tek.push_back(static_cast<char>((22u >> (8 * k)) & 0xFF));
    tek.append(resim);
    // From here the view points into tek, which therefore has to outlive the write to the loader.
    resim = tek;
  }
  GdkPixbufLoader* y = gdk_pixbuf_loader_new_with_type(tur, nullptr);
  if (!y) return nullptr;
  GdkPixbuf* p = nullptr;
  bool yazildi = gdk_pixbuf_loader_write(y, reinterpret_cast<const guchar*>(resim.data()), resim.size(), nullptr);
  // The close stands first in the condition so that it runs even after a failed write; a loader
  // must be closed before its last reference goes.
  if (gdk_pixbuf_loader_close(y, nullptr) && yazildi) p = gdk_pixbuf_loader_get_pixbuf(y);
  GdkPixbuf* sonuc = nullptr;
  if (p) {
    // The loader owns p, so an image already of the right size needs a reference of its own to
    // survive the release below. Scaling makes a new image. Either way the caller receives one
    // reference to give back.
    sonuc = gdk_pixbuf_get_width(p) == boy && gdk_pixbuf_get_height(p) == boy
                ? GDK_PIXBUF(g_object_ref(p))
                : gdk_pixbuf_scale_simple(p, boy, boy, GDK_INTERP_BILINEAR);
  }
  g_object_unref(y);
  return sonuc;
}

}  // namespace

// Reads eight hex digits in the order alpha, red, green, blue, so "80FFFFFF" is white at 128/255,
// about half opacity. A null text, another length or fewer than four numbers read gives the opaque
// default. Both the window and the browser view take their colour from here.
GdkRGBA arkaPlanRengi(const char* metin) {
  GdkRGBA r{0x0B / 255.0, 0x11 / 255.0, 0x20 / 255.0, 1.0};
  if (!metin || std::strlen(metin) != 8) return r;
  unsigned a, k, y, m;
  if (std::sscanf(metin, "%2x%2x%2x%2x", &a, &k, &y, &m) != 4) return r;
  return {k / 255.0, y / 255.0, m / 255.0, a / 255.0};
}

// The thread that constructs the object becomes the UI thread; PostThreadMessage accepts no other
// id.
GtkArka::GtkArka() : uiIplik_(GetCurrentThreadId()) {}

uint32_t GtkArka::anaIplikHazirla() {
  // GTK was initialised on this thread, the process's first; nothing like COM here.
  return 0;
}

// ---- The message queue ----

uint32_t GtkArka::GetCurrentThreadId() { return static_cast<uint32_t>(::syscall(SYS_gettid)); }

// The message goes in before the wake-up. The other way round, the loop could wake, find nothing
// and go back to sleep with the message waiting.
void GtkArka::kuyrugaKoy(const platform::MSG& m) {
  kuyruk_.koy(m);
  // The UI thread may be asleep in the GLib loop; the wake-up stays pending if it is not.
  g_main_context_wakeup(g_main_context_default());
}

// The handle is checked through IsWindow, which reads the locked copy and not the widget pointer.
// True means queued, not handled: the window may be gone by the time the message is dispatched.
bool GtkArka::PostMessage(HWND h, uint32_t mesaj, uintptr_t w, intptr_t l) {
  if (!IsWindow(h)) return false;
  kuyrugaKoy({h, mesaj, w, l});
  return true;
}

bool GtkArka::PostThreadMessage(uint32_t iplik, uint32_t mesaj, uintptr_t w, intptr_t l) {
  if (iplik != uiIplik_) return false;  // only the UI thread has a queue
  // A window handle of 0 marks a thread message, which DispatchMessage keeps away from the window
  // procedure.
  kuyrugaKoy({0, mesaj, w, l});
  return true;
}

void GtkArka::PostQuitMessage(int kod) { kuyruk_.cikisIste(kod); }

// The queue's answer has three forms: empty when nothing waits, true for a message, false for
// quitting. When nothing waits, one blocking turn of the GLib loop runs. GTK's signal handlers run
// inside that turn and call the window procedure directly, without passing through the queue.
int GtkArka::GetMessage(platform::MSG& m) {
  for (;;) {
    if (auto r = kuyruk_.al(m)) return *r ? 1 : 0;
    g_main_context_iteration(nullptr, TRUE);
  }
}

HWND GtkArka::GetAncestorRoot(HWND h) { return h; }
bool GtkArka::IsDialogMessage(HWND, const platform::MSG&) { return false; }
void GtkArka::TranslateMessage(const platform::MSG&) {}

// Messages without a window are the completions that the browser's creation calls post, so the
// host hears of them from the message loop and not from inside its own call. A message for a
// window destroyed in the meantime is dropped with 0.
intptr_t GtkArka::DispatchMessage(const platform::MSG& m) {
  if (m.hwnd == 0) {
    if (m.message == ORTAM_TAMAM && olaylar_) olaylar_->EnvironmentCompleted(0);
    if (m.message == DENETCI_TAMAM && olaylar_) olaylar_->CreateCoreWebView2ControllerCompleted(0);
    return 0;
  }
  if (!bizimPencere(m.hwnd)) return 0;
  return yordamCagir(m.message, m.wParam, m.lParam);
}

// Nothing has a default action here, so the window procedure must itself destroy the window on
// WM_CLOSE.
intptr_t GtkArka::DefWindowProc(HWND, uint32_t, uintptr_t, intptr_t) { return 0; }

// ---- The window ----

bool GtkArka::bizimPencere(HWND h) const { return h == PENCERE && pencere_ != nullptr; }

// Calls the procedure synchronously, for queued messages and GTK events alike. The procedure may
// call back into this class, so callers should have their fields up to date and must not hold
// kopyaM_.
intptr_t GtkArka::yordamCagir(uint32_t mesaj, uintptr_t w, intptr_t l) {
  if (!yordam_ || !pencere_) return 0;
  return yordam_(PENCERE, mesaj, w, l);
}

void GtkArka::RegisterClass(const char16_t*, platform::WNDPROC yordam, int) {
  yordam_ = yordam;
  // The icons are loaded once; a later registration replaces only the procedure.
  if (!sinifSimgeleri_.empty()) return;
  // The class icon is the brand icon compiled into the program, at the sizes desktops ask for.
  auto ico = gomulu::dosya("simge/zenira.ico");
  if (!ico) return;
  for (int boy : {16, 24, 32, 48, 64, 128, 256})
    if (GdkPixbuf* p = icoResmi(*ico, boy)) sinifSimgeleri_.push_back(p);
}

HWND GtkArka::CreateWindow(const char16_t*, const char16_t* baslik, uint32_t stil, int x, int y, int genislik,
                           int yukseklik) {
  // yokEdildi clears pencere_, so another window can be created once the first has been destroyed.
  if (pencere_) return 0;  // one window per process
  stil_ = stil;
  pencere_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* p = GTK_WINDOW(pencere_);
  gtk_window_set_title(p, u8(baslik).c_str());
  gtk_window_set_default_size(p, std::max(1, genislik), std::max(1, yukseklik));
  if (x != INT32_MIN && y != INT32_MIN) gtk_window_move(p, x, y);  // INT32_MIN: CW_USEDEFAULT
  // With a default position the real place is unknown until the first configure-event, and 0 is
  // held until then.
  x_ = x == INT32_MIN ? 0 : x;
  y_ = y == INT32_MIN ? 0 : y;
  genislik_ = genislik;
  yukseklik_ = yukseklik;
  normal_ = {x_, y_, x_ + genislik, y_ + yukseklik};
  if (!sinifSimgeleri_.empty()) {
    GList* liste = nullptr;
    for (auto* s : sinifSimgeleri_) liste = g_list_append(liste, s);
    gtk_window_set_icon_list(p, liste);
    // Only the list cells are freed; the images still belong to sinifSimgeleri_.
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
  // This already sends WM_GETMINMAXINFO, so the window procedure runs before the caller has
  // received the handle.
  sinirlariUygula();
  return PENCERE;
}

// Without a monitor, or for an index other than the two screen sizes, the answer is 0.
int GtkArka::GetSystemMetrics(int indeks) {
  GdkMonitor* m = birincilMonitor();
  if (!m) return 0;
  GdkRectangle g;
  gdk_monitor_get_geometry(m, &g);
  if (indeks == platform::SM_CXSCREEN) return g.width;
  if (indeks == platform::SM_CYSCREEN) return g.height;
  return 0;
}

// On X11 the lack of support for the maximised hint is taken to mean that no window manager is
// running. Other display kinds answer false, and requests then go to GTK.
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

// Falls back to the rectangle itself when no monitor can be found. The cast is needed because the
// two lookups are not const, though neither changes a member.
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
  // GTK requires sizes of at least 1, so an empty or inverted rectangle becomes one pixel wide or
  // high.
  int g = std::max(1, r.right - r.left), y = std::max(1, r.bottom - r.top);
  if (gtk_widget_get_visible(pencere_))
    gtk_window_resize(p, g, y);
  else
    gtk_window_set_default_size(p, g, y);
  // Recorded at once, without waiting for GTK, so that calls made before the next configure-event
  // see the new rectangle. yapilandirmaOlayi compares against these fields, so an event that just
  // confirms them sends no WM_MOVE or WM_SIZE.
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
    // The enlarged size can arrive in a configure-event before the state event says the window is
    // maximised. Until durumOlayi clears this flag, yapilandirmaOlayi leaves normal_ alone;
    // otherwise the maximised rectangle would be saved as the one to restore.
    buyutmeBekleniyor_ = true;
    gtk_window_maximize(GTK_WINDOW(pencere_));
  }
  kopyaGuncelle();
}

// Undoes both ways of being maximised. The two GDK states are tested separately because a window
// can be minimised and maximised at once.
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
  // The limits are set before the window appears, so its first size on screen already respects
  // them.
  sinirlariUygula();
  gtk_widget_show(pencere_);
}

bool GtkArka::ShowWindow(HWND h, int komut) {
  if (!bizimPencere(h)) return false;
  // Read before the switch changes it: the result is the earlier visibility, as in Win32, and not
  // success.
  bool onceGorunur = gtk_widget_get_visible(pencere_);
  GtkWindow* p = GTK_WINDOW(pencere_);
  switch (komut) {
    case platform::SW_HIDE:
      gtk_widget_hide(pencere_);
      break;
    case platform::SW_MAXIMIZE:
      // Asked for before showing, so the window need not appear at its normal size first.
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
  // Destroying emits the destroy signal during this call, so yokEdildi has run and pencere_ is
  // null when it returns.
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
  // WS_CAPTION is made of two bits in Win32, so the whole mask is compared; a style with just one
  // of them has no caption.
  bool baslikli = (stil & platform::WS_CAPTION) == platform::WS_CAPTION;
  // The return of the caption is what ends full screen; SetWindowPos is where it begins.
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
    // A borderless window over a whole monitor is full screen. Its limits are asked
    // again before it is sized (the windowed minimum no longer holds): GTK keeps a
    // size within the hints it had when asked for it.
    tamEkran_ = true;
    kendiBuyuttu_ = false;
    sinirlariUygula();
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

// Several style changes in one turn share a single idle call, which the flag marks as pending.
void GtkArka::sinirlariSonraUygula() {
  if (sinirBekliyor_) return;
  sinirBekliyor_ = true;
  g_idle_add(sinirBosta, this);
}

gboolean GtkArka::sinirBosta(gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  // Cleared before the limits are applied, so a style change made by the window procedure during
  // that call can schedule another round.
  s->sinirBekliyor_ = false;
  // The window may have been destroyed between the request and this idle turn.
  if (s->pencere_) s->sinirlariUygula();
  return G_SOURCE_REMOVE;
}

// WM_GETMINMAXINFO and the sizing frame become GTK's geometry hints.
void GtkArka::sinirlariUygula() {
  if (!pencere_) return;
  platform::MINMAXINFO mmi;
  // INT32_MAX stands for no limit and is what remains when the procedure leaves the field alone.
  // The call below is synchronous, so passing the address of a local is enough.
  mmi.ptMaxTrackSize = {INT32_MAX, INT32_MAX};
  mmi.ptMaxSize = {INT32_MAX, INT32_MAX};
  yordamCagir(platform::WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&mmi));
  GdkGeometry g{};
  int bayrak = 0;
  bool boyutlanir = (stil_ & platform::WS_THICKFRAME) != 0;
  // A window without a sizing frame is pinned by making minimum and maximum equal to its present
  // size. Full screen is excepted, since the pin would keep it from filling the monitor.
  if (!boyutlanir && !tamEkran_) {
    g.min_width = g.max_width = genislik_;
    g.min_height = g.max_height = yukseklik_;
    bayrak = GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE;
  } else {
    // A limit counts only when both of its dimensions are set; one alone is ignored.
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
  // Applied after the minimum, so the maximum wins in the remembered size if the two conflict.
  if (bayrak & GDK_HINT_MAX_SIZE) {
    genislik_ = std::min(genislik_, g.max_width);
    yukseklik_ = std::min(yukseklik_, g.max_height);
  }
}

// Reads just the copy under its lock and touches no GTK object. When it returns false, y is left
// as it was.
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
  // Either form of maximising counts, GTK's or the one done here without a window manager.
  bool buyuk = (gdkDurum_ & GDK_WINDOW_STATE_MAXIMIZED) || kendiBuyuttu_;
  if (y.ShowCmd == platform::SW_SHOWMAXIMIZED) {
    // Where the window goes when it is restored later.
    if (!buyuk) tasiBoyutla(r);
    // Set before buyut, which takes the work area of the monitor under normal_ when it enlarges
    // the window itself. A window that is already maximised gets only this new restore rectangle
    // and does not move on screen.
    normal_ = r;
    if (!buyuk) buyut();
  } else {
    // The maximised or minimised state is left first; the rectangle given here then replaces the
    // old normal one that normaleDon may have applied.
    normaleDon();
    tasiBoyutla(r);
    normal_ = r;
  }
  goster();
  if (y.ShowCmd == platform::SW_SHOWMINIMIZED) gtk_window_iconify(GTK_WINDOW(pencere_));
  kopyaGuncelle();
  return true;
}

// Picks the monitor with the largest overlap; the flag matters only when there is none. A
// rectangle from x = 1800 to 2200 over monitors 0-1920 and 1920-3840 covers 120 and 280 columns,
// so the second wins and the handle is 2. Equal overlaps or distances go to the lower index.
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
  // A handle is built from an index, so the primary monitor is searched for by pointer to find its
  // own.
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
  // The work area is the monitor without the space that panels and docks reserve. On failure
  // above, bilgi stays untouched.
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

// Answers from the locked copy. It turns false before WM_DESTROY is sent, so a message posted to
// the window from that handler is refused.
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

// The handle is the GdkPixbuf pointer itself, which SetIcon casts back. It is 0 for an empty path,
// a size that is not positive or a file that neither reader can load.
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
  // Each list element holds one reference of its own, added here for the kept icons and new for
  // the scaled ones, so the final free releases them evenly.
  if (kucukSimge_) liste = g_list_append(liste, g_object_ref(kucukSimge_));
  if (buyukSimge_) {
    // Only sizes below the large icon's width are made: 128 adds 48 and 64, and 256 adds all
    // three.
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
    // The lock ends with this block, before WM_DESTROY. The mutex is not recursive, and a
    // procedure that called IsWindow or GetWindowPlacement would otherwise block on it for good.
    std::lock_guard<std::mutex> k(s->kopyaM_);
    s->kopya_.var = false;
  }
  s->tarayici_ = nullptr;  // destroyed with its window
  s->yordamCagir(platform::WM_DESTROY, 0, 0);
  // Cleared last, because yordamCagir sends nothing once pencere_ is null and WM_DESTROY would be
  // lost.
  s->pencere_ = nullptr;
}

gboolean GtkArka::yapilandirmaOlayi(GtkWidget* w, GdkEventConfigure*, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  int x, y, g, h;
  gtk_window_get_position(GTK_WINDOW(w), &x, &y);
  gtk_window_get_size(GTK_WINDOW(w), &g, &h);
  // Compared before the fields are overwritten. The messages go out only after the fields and the
  // copy are current, so a procedure that asks for the rectangle gets the new one.
  bool tasindi = x != s->x_ || y != s->y_;
  bool boyutlandi = g != s->genislik_ || h != s->yukseklik_;
  s->x_ = x;
  s->y_ = y;
  s->genislik_ = g;
  s->yukseklik_ = h;
  // Only a plain window's rectangle is worth restoring, so full screen, maximised, minimised and a
  // pending maximise leave normal_ as it is.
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
  // Whichever way the bit changed, the request has been answered and configure-events may update
  // normal_ again.
  if (o->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) s->buyutmeBekleniyor_ = false;
  s->kopyaGuncelle();
  if (o->changed_mask & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_ICONIFIED)) {
    // Minimised is tested first because a minimised window can still carry the maximised bit. The
    // size sent below is the last known one; yapilandirmaOlayi sends another WM_SIZE if the size
    // itself then changes.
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
  // WM_ACTIVATE is sent only on a real change, however often the property is notified.
  if (etkin == s->etkin_) return;
  s->etkin_ = etkin;
  s->yordamCagir(platform::WM_ACTIVATE, etkin ? 1 : 0, 0);
}

// Publishes the show state and restore rectangle for GetWindowPlacement. Minimised wins over
// maximised, and full screen alone reads as normal. The existence flag is left to CreateWindow and
// yokEdildi, and the lock covers just the two writes.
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

}  // namespace gtkarka
