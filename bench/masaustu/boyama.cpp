// The paint benchmarks' probe on one X screen: it types like a barcode scanner or a
// user (XTest, so the key times are its own) and watches what the X server is given
// to show (Damage on the root window, then the pixels themselves), so that a result
// counts as painted only once its frame reached the screen.
//   olcum_boyama            (DISPLAY names the screen; commands on standard input)
// Commands, one a line, each answered with one line:
//   maske MS Y0 Y1   take the rows Y0..Y1 as the watched band; watch it for MS ms and
//                    leave out every pixel that moved meanwhile (animations, the clock):
//                    "maske N" (pixels left out)
//   bekle MS         wait until the band looks as it did for "maske" again (the
//                    waiting screen is back): "bekle T" (ms), or "bekle -1"
//   tara KOD ARALIK MS
//                    types KOD a key every ARALIK ms, then Enter, and waits at most MS
//                    for the first frame that changes the band: "tara T N", T the ms
//                    from sending Enter to that frame and N its changed pixels, or
//                    "tara -1 0"
//   tus KEYSYM MS SESSIZ X0 Y0 X1 Y1
//                    waits until the rectangle X0,Y0-X1,Y1 has not changed for SESSIZ ms,
//                    sends one key, then follows the rectangle's pixels until they have
//                    changed and then stayed for SESSIZ ms (at most MS): "tus T1 TS N P",
//                    T1 and TS the ms from the key to the first and the last report that
//                    changed them (-1: none did), N such reports, P the pixels that differ
//                    from before the key. TS is when the key's result was last drawn: a
//                    frame that only redraws the same pixels does not count. OLCUM_IZ=1
//                    lists every report on standard error.
//   yakala           keeps the band as it is now as the target of "seri": "yakala"
//   seri ARALIK MS KOD...
//                    a burst of scans: types each KOD (a key every 5 ms, then Enter), one scan
//                    starting every ARALIK ms, then waits at most MS for the band to look as it
//                    did at "yakala" (what the last scan shows, within the waiting screen's
//                    tolerance): "seri T N0 N1 ...", T the ms from the last Enter to that frame
//                    (-1: it never came) and Ni, for each scan, the ms from its Enter to the first
//                    report that changed the band before the next scan began (-1: none did)
//   tik X Y MS SESSIZ X0 Y0 X1 Y1
//                    as tus, with a click of the first mouse button at X,Y for the key:
//                    "tik T1 TS N P"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Saat = std::chrono::steady_clock;

Display* ekran;
Window kok;
int genislik, yukseklik;
int damageOlayi, damageHata;
Damage hasar;
int bantUst = 0, bantAlt = 0;
std::vector<uint32_t> referans;  // the band on the waiting screen
std::vector<uint8_t> disarida;   // 1: a pixel that moves by itself, never compared

double ms(Saat::time_point a, Saat::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The pixels of a rectangle of the screen, row after row.
std::vector<uint32_t> al(int x, int y, int w, int h) {
  std::vector<uint32_t> p(static_cast<size_t>(w) * h);
  XImage* g = XGetImage(ekran, kok, x, y, w, h, AllPlanes, ZPixmap);
  if (!g) return p;
  for (int j = 0; j < h; ++j) {
    if (g->bits_per_pixel == 32) {
      auto* satir = reinterpret_cast<const uint32_t*>(g->data + static_cast<size_t>(j) * g->bytes_per_line);
      for (int i = 0; i < w; ++i) p[static_cast<size_t>(j) * w + i] = satir[i] & 0xffffff;
    } else {
      for (int i = 0; i < w; ++i) p[static_cast<size_t>(j) * w + i] = XGetPixel(g, i, j) & 0xffffff;
    }
  }
  XDestroyImage(g);
  return p;
}

bool farkli(uint32_t a, uint32_t b) {
  int t = 0;
  for (int k = 0; k < 24; k += 8) t += std::abs(static_cast<int>((a >> k) & 255) - static_cast<int>((b >> k) & 255));
  return t > 24;
}

// Changed pixels of the band in a rectangle of the screen, against `taban`.
int degisen(const std::vector<uint32_t>& taban, int x, int y, int w, int h) {
  int y0 = std::max(y, bantUst), y1 = std::min(y + h, bantAlt);
  int x0 = std::max(x, 0), x1 = std::min(x + w, genislik);
  if (y0 >= y1 || x0 >= x1) return 0;
  std::vector<uint32_t> p = al(x0, y0, x1 - x0, y1 - y0);
  int n = 0;
  for (int j = y0; j < y1; ++j)
    for (int i = x0; i < x1; ++i) {
      size_t k = static_cast<size_t>(j - bantUst) * genislik + i;
      if (!disarida[k] && farkli(p[static_cast<size_t>(j - y0) * (x1 - x0) + (i - x0)], taban[k])) ++n;
    }
  return n;
}

// Pixels that differ by accident (a glyph's edge redrawn) are not a new frame.
constexpr int ESIK = 40;

// Empties the damage so far; the next report is of drawing after this point.
void hasarSil() {
  XSync(ekran, False);
  while (XPending(ekran)) {
    XEvent e;
    XNextEvent(ekran, &e);
  }
  XDamageSubtract(ekran, hasar, None, None);
  XSync(ekran, False);
}

// Waits for a damage report until `son`; gives the damaged rectangles (empty on time out).
std::vector<XRectangle> hasarBekle(Saat::time_point son) {
  for (;;) {
    while (XPending(ekran)) {
      XEvent e;
      XNextEvent(ekran, &e);
      if (e.type != damageOlayi + XDamageNotify) continue;
      XserverRegion bolge = XFixesCreateRegion(ekran, nullptr, 0);
      XDamageSubtract(ekran, hasar, None, bolge);
      int adet = 0;
      XRectangle* r = XFixesFetchRegion(ekran, bolge, &adet);
      std::vector<XRectangle> v;
      if (r) {
        v.reserve(static_cast<size_t>(adet));
        for (int i = 0; i < adet; ++i) v.push_back(r[i]);
        XFree(r);
      }
      XFixesDestroyRegion(ekran, bolge);
      if (!v.empty()) return v;
    }
    int kalan = static_cast<int>(ms(Saat::now(), son));
    if (kalan <= 0) return {};
    pollfd p{ConnectionNumber(ekran), POLLIN, 0};
    poll(&p, 1, std::min(kalan, 50));
  }
}

void tus(KeySym s, bool bas) {
  KeyCode k = XKeysymToKeycode(ekran, s);
  XTestFakeKeyEvent(ekran, k, bas, CurrentTime);
  XFlush(ekran);
}

void maske(int sure, int ust, int alt) {
  bantUst = std::clamp(ust, 0, yukseklik);
  bantAlt = std::clamp(alt, bantUst, yukseklik);
  referans = al(0, bantUst, genislik, bantAlt - bantUst);
  std::vector<uint8_t> hareket(referans.size(), 0);
  auto son = Saat::now() + std::chrono::milliseconds(sure);
  while (Saat::now() < son) {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    std::vector<uint32_t> p = al(0, bantUst, genislik, bantAlt - bantUst);
    for (size_t k = 0; k < p.size(); ++k)
      if (farkli(p[k], referans[k])) hareket[k] = 1;
  }
  // A moving thing's edge blurs a little beyond where it was seen: widen by 4 pixels.
  int h = bantAlt - bantUst;
  disarida.assign(referans.size(), 0);
  size_t n = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < genislik; ++i) {
      if (!hareket[static_cast<size_t>(j) * genislik + i]) continue;
      for (int b = std::max(0, j - 4); b <= std::min(h - 1, j + 4); ++b)
        for (int a = std::max(0, i - 4); a <= std::min(genislik - 1, i + 4); ++a)
          disarida[static_cast<size_t>(b) * genislik + a] = 1;
    }
  for (uint8_t d : disarida) n += d;
  std::printf("maske %zu\n", n);
}

void bekle(int sure) {
  auto bas = Saat::now(), son = bas + std::chrono::milliseconds(sure);
  do {
    // Back means nearly all of the band as it was: a result covers far more than 0.5 %,
    // while a picture redrawn a shade apart may differ in a few pixels.
    if (degisen(referans, 0, bantUst, genislik, bantAlt - bantUst) <
        std::max(ESIK, genislik * (bantAlt - bantUst) / 200)) {
      std::printf("bekle %.0f\n", ms(bas, Saat::now()));
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  } while (Saat::now() < son);
  // Where it still differs, for whoever looks into it.
  std::vector<uint32_t> p = al(0, bantUst, genislik, bantAlt - bantUst);
  int n = 0, x0 = genislik, y0 = bantAlt, x1 = -1, y1 = -1;
  for (int j = bantUst; j < bantAlt; ++j)
    for (int i = 0; i < genislik; ++i) {
      size_t k = static_cast<size_t>(j - bantUst) * genislik + i;
      if (disarida[k] || !farkli(p[k], referans[k])) continue;
      ++n;
      x0 = std::min(x0, i), x1 = std::max(x1, i), y0 = std::min(y0, j), y1 = std::max(y1, j);
    }
  std::printf("bekle -1 %d %d,%d-%d,%d\n", n, x0, y0, x1, y1);
}

void tara(const std::string& kod, int aralik, int sure) {
  for (char c : kod) {
    KeySym s = XStringToKeysym(std::string(1, c).c_str());
    tus(s, true);
    tus(s, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(aralik));
  }
  // The band as it stands now, digits typed: the scan changes nothing before Enter.
  std::vector<uint32_t> taban = al(0, bantUst, genislik, bantAlt - bantUst);
  hasarSil();
  auto t0 = Saat::now();
  tus(XK_Return, true);
  tus(XK_Return, false);
  auto son = t0 + std::chrono::milliseconds(sure);
  for (;;) {
    std::vector<XRectangle> r = hasarBekle(son);
    if (r.empty()) break;
    auto t = Saat::now();  // the damage reached us; the pixels are read after it
    int n = 0;
    for (const XRectangle& d : r) n += degisen(taban, d.x, d.y, d.width, d.height);
    if (n >= ESIK) {
      std::printf("tara %.1f %d\n", ms(t0, t), n);
      return;
    }
  }
  std::printf("tara -1 0\n");
}

std::vector<uint32_t> hedef;  // what the last scan of a burst shows

void yakala() {
  hedef = al(0, bantUst, genislik, bantAlt - bantUst);
  std::printf("yakala\n");
}

// Pixels of the band, the left-out ones aside, that differ from `h`.
int fark(const std::vector<uint32_t>& h) {
  std::vector<uint32_t> p = al(0, bantUst, genislik, bantAlt - bantUst);
  int n = 0;
  for (size_t k = 0; k < p.size() && k < h.size(); ++k)
    if (!disarida[k] && farkli(p[k], h[k])) ++n;
  return n;
}

// Whether a damaged rectangle can change what "fark" compares: not when every row of it
// in the band is left out whole (the ticker's rows), so its frames cost the probe nothing.
bool bakilir(const XRectangle& d) {
  int y0 = std::max<int>(d.y, bantUst), y1 = std::min<int>(d.y + d.height, bantAlt);
  for (int j = y0; j < y1; ++j) {
    const uint8_t* satir = &disarida[static_cast<size_t>(j - bantUst) * genislik];
    for (int i = std::max<int>(d.x, 0); i < std::min<int>(d.x + d.width, genislik); ++i)
      if (!satir[i]) return true;
  }
  return false;
}

void seri(int aralik, int sure, const std::vector<std::string>& kodlar) {
  std::vector<double> ilk(kodlar.size(), -1);
  auto bas = Saat::now();
  Saat::time_point sonEnter = bas;
  for (size_t i = 0; i < kodlar.size(); ++i) {
    auto baslangic = bas + std::chrono::milliseconds(static_cast<int64_t>(aralik) * static_cast<int64_t>(i));
    std::this_thread::sleep_until(baslangic);
    for (char c : kodlar[i]) {
      KeySym s = XStringToKeysym(std::string(1, c).c_str());
      tus(s, true);
      tus(s, false);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::vector<uint32_t> taban = al(0, bantUst, genislik, bantAlt - bantUst);
    hasarSil();
    sonEnter = Saat::now();
    tus(XK_Return, true);
    tus(XK_Return, false);
    if (i + 1 == kodlar.size()) break;
    // The first change before the next scan starts (its keys take the last 5 ms a key).
    auto sinir = bas + std::chrono::milliseconds(static_cast<int64_t>(aralik) * static_cast<int64_t>(i + 1));
    while (ilk[i] < 0) {
      std::vector<XRectangle> r = hasarBekle(sinir);
      if (r.empty()) break;
      auto t = Saat::now();
      int n = 0;
      for (const XRectangle& d : r) n += degisen(taban, d.x, d.y, d.width, d.height);
      if (n >= ESIK) ilk[i] = ms(sonEnter, t);
    }
  }
  // The last scan's result: the band as at "yakala", within the tolerance of "bekle".
  auto son = sonEnter + std::chrono::milliseconds(sure);
  double sonT = -1;
  int esik = std::max(ESIK, genislik * (bantAlt - bantUst) / 200);
  bool ilkBakis = true;
  while (Saat::now() < son) {
    std::vector<XRectangle> r = hasarBekle(son);
    auto t = Saat::now();
    if (!ilkBakis && std::none_of(r.begin(), r.end(), bakilir)) continue;
    ilkBakis = false;
    if (fark(hedef) < esik) {
      sonT = ms(sonEnter, t);
      break;
    }
    if (r.empty()) break;
  }
  std::printf("seri %.1f", sonT);
  for (double v : ilk) std::printf(" %.1f", v);
  std::printf("\n");
}

// The watched rectangle of `tus` and its pixels as last read from the screen.
int alanX = 0, alanY = 0, alanW = 0, alanH = 0;
std::vector<uint32_t> guncel;
const bool izYaz = std::getenv("OLCUM_IZ") != nullptr;

// Reads the damaged parts of the rectangle into `guncel`; answers how many pixels changed.
int alanOku(const std::vector<XRectangle>& r) {
  int n = 0;
  for (const XRectangle& d : r) {
    int x0 = std::max<int>(d.x, alanX), y0 = std::max<int>(d.y, alanY);
    int x1 = std::min<int>(d.x + d.width, alanX + alanW), y1 = std::min<int>(d.y + d.height, alanY + alanH);
    if (x0 >= x1 || y0 >= y1) continue;
    std::vector<uint32_t> p = al(x0, y0, x1 - x0, y1 - y0);
    for (int j = y0; j < y1; ++j)
      for (int i = x0; i < x1; ++i) {
        uint32_t& g = guncel[static_cast<size_t>(j - alanY) * alanW + (i - alanX)];
        uint32_t v = p[static_cast<size_t>(j - y0) * (x1 - x0) + (i - x0)];
        if (farkli(v, g)) ++n;
        g = v;
      }
  }
  return n;
}

struct Iz {
  double ilk = -1, son = -1;
  int adet = 0;
};

// Follows the rectangle from t0 until its pixels have not changed for `sessiz` ms, at most
// until `bitis`; with `degismeli` that quiet only counts once they have changed.
Iz izle(Saat::time_point t0, int sessiz, Saat::time_point bitis, bool degismeli) {
  Iz iz;
  auto sonDegisim = t0;
  for (;;) {
    auto sinir = degismeli && iz.adet == 0 ? bitis : std::min(bitis, sonDegisim + std::chrono::milliseconds(sessiz));
    if (Saat::now() >= sinir) return iz;
    std::vector<XRectangle> r = hasarBekle(sinir);
    if (r.empty()) continue;
    auto t = Saat::now();  // the damage reached us; the pixels are read after it
    int n = alanOku(r);
    if (izYaz) {
      int x0 = genislik, y0 = yukseklik, x1 = 0, y1 = 0;
      for (const XRectangle& d : r)
        x0 = std::min<int>(x0, d.x), y0 = std::min<int>(y0, d.y), x1 = std::max(x1, d.x + d.width),
        y1 = std::max(y1, d.y + d.height);
      std::fprintf(stderr, "iz %.1f ms: %zu rectangles in %d,%d-%d,%d, %d pixels changed\n", ms(t0, t), r.size(), x0,
                   y0, x1, y1, n);
    }
    if (n == 0) continue;
    if (iz.ilk < 0) iz.ilk = ms(t0, t);
    iz.son = ms(t0, t);
    ++iz.adet;
    sonDegisim = t;
  }
}

// Waits for the rectangle to be still, does `eylem` and follows the rectangle: `ad` names
// the answer ("tus", "tik").
template <typename Eylem>
void olc(const char* ad, bool gecerli, Eylem eylem, int sure, int sessiz, int x0, int y0, int x1, int y1) {
  alanX = std::clamp(x0, 0, genislik);
  alanY = std::clamp(y0, 0, yukseklik);
  alanW = std::clamp(x1, alanX, genislik) - alanX;
  alanH = std::clamp(y1, alanY, yukseklik) - alanY;
  if (!gecerli || alanW == 0 || alanH == 0) {
    std::printf("%s -1 -1 0 0\n", ad);
    return;
  }
  hasarSil();
  guncel = al(alanX, alanY, alanW, alanH);
  izle(Saat::now(), sessiz, Saat::now() + std::chrono::seconds(30), false);
  const std::vector<uint32_t> once = guncel;
  auto t0 = Saat::now();
  eylem();
  // A busy machine may take longer than the quiet to draw at all.
  Iz iz = izle(t0, sessiz, t0 + std::chrono::milliseconds(sure), true);
  int p = 0;
  for (size_t k = 0; k < once.size(); ++k)
    if (farkli(once[k], guncel[k])) ++p;
  std::printf("%s %.1f %.1f %d %d\n", ad, iz.ilk, iz.son, iz.adet, p);
}

void tusOlc(const std::string& ad, int sure, int sessiz, int x0, int y0, int x1, int y1) {
  KeySym s = XStringToKeysym(ad.c_str());
  olc(
      "tus", s != NoSymbol && XKeysymToKeycode(ekran, s),
      [s] {
        tus(s, true);
        tus(s, false);
      },
      sure, sessiz, x0, y0, x1, y1);
}

// The pointer is moved there first and given time to arrive, so the click is all the action.
void tikOlc(int x, int y, int sure, int sessiz, int x0, int y0, int x1, int y1) {
  XTestFakeMotionEvent(ekran, -1, x, y, CurrentTime);
  XFlush(ekran);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  olc(
      "tik", true,
      [] {
        XTestFakeButtonEvent(ekran, 1, True, CurrentTime);
        XTestFakeButtonEvent(ekran, 1, False, CurrentTime);
        XFlush(ekran);
      },
      sure, sessiz, x0, y0, x1, y1);
}

}  // namespace

int main() {
  ekran = XOpenDisplay(nullptr);
  if (!ekran) {
    std::fputs("olcum_boyama: no display\n", stderr);
    return 1;
  }
  int a, b, c, d;
  if (!XDamageQueryExtension(ekran, &damageOlayi, &damageHata) || !XFixesQueryExtension(ekran, &a, &b) ||
      !XTestQueryExtension(ekran, &a, &b, &c, &d)) {
    std::fputs("olcum_boyama: the X server lacks DAMAGE, XFIXES or XTEST\n", stderr);
    return 1;
  }
  kok = DefaultRootWindow(ekran);
  genislik = DisplayWidth(ekran, DefaultScreen(ekran));
  yukseklik = DisplayHeight(ekran, DefaultScreen(ekran));
  hasar = XDamageCreate(ekran, kok, XDamageReportNonEmpty);
  std::printf("ekran %d %d\n", genislik, yukseklik);
  std::fflush(stdout);
  std::string satir;
  while (std::getline(std::cin, satir)) {
    std::istringstream s(satir);
    std::string komut;
    s >> komut;
    if (komut == "maske") {
      int sure = 0, ust = 0, alt = 0;
      s >> sure >> ust >> alt;
      maske(sure, ust, alt);
    } else if (komut == "bekle") {
      int sure = 0;
      s >> sure;
      bekle(sure);
    } else if (komut == "tara") {
      std::string kod;
      int aralik = 5, sure = 5000;
      s >> kod >> aralik >> sure;
      tara(kod, aralik, sure);
    } else if (komut == "yakala") {
      yakala();
    } else if (komut == "seri") {
      int aralik = 167, sure = 60000;
      s >> aralik >> sure;
      std::vector<std::string> kodlar;
      for (std::string k; s >> k;) kodlar.push_back(k);
      seri(aralik, sure, kodlar);
    } else if (komut == "tus") {
      std::string ad;
      int sure = 3000, sessiz = 500, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      s >> ad >> sure >> sessiz >> x0 >> y0 >> x1 >> y1;
      tusOlc(ad, sure, sessiz, x0, y0, x1, y1);
    } else if (komut == "tik") {
      int x = 0, y = 0, sure = 3000, sessiz = 500, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      s >> x >> y >> sure >> sessiz >> x0 >> y0 >> x1 >> y1;
      tikOlc(x, y, sure, sessiz, x0, y0, x1, y1);
    } else {
      std::printf("? %s\n", komut.c_str());
    }
    std::fflush(stdout);
  }
  return 0;
}
