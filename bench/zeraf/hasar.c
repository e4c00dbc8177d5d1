// Keystroke to screen on a real X window: waits until the window has been quiet (no
// drawing) for a while, sends one key through XTest, and reports when the window was
// drawn after it: the first and the last drawing within the wait, in milliseconds.
//   hasar WINDOW KEYSYM [WAIT_MS] [QUIET_MS]
// Prints "first last count". Built by the benchmark that uses it:
//   cc -O2 -o hasar hasar.c -lX11 -lXdamage -lXtst
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double simdi(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Drawing events until `sure` ms have passed; answers the last one's time, or -1.
static double topla(Display* d, int olay, double bas, double sure, double* ilk, int* sayi) {
  double son = -1;
  for (;;) {
    double kalan = bas + sure - simdi();
    if (kalan <= 0) return son;
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    if (!XPending(d)) poll(&p, 1, (int)kalan + 1);
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == olay + XDamageNotify) {
        double t = simdi() - bas;
        if (ilk && *ilk < 0) *ilk = t;
        if (sayi) (*sayi)++;
        son = t;
      }
    }
  }
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fputs("usage: hasar WINDOW KEYSYM [WAIT_MS] [QUIET_MS]\n", stderr);
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) return 1;
  Window w = (Window)strtoul(argv[1], NULL, 0);
  double bekle = argc > 3 ? atof(argv[3]) : 2000;
  double sessiz = argc > 4 ? atof(argv[4]) : 400;
  int olay, hata;
  if (!XDamageQueryExtension(d, &olay, &hata)) {
    fputs("hasar: no DAMAGE extension\n", stderr);
    return 1;
  }
  int ana, alt;
  XDamageQueryVersion(d, &ana, &alt);  // the server sends no events before the version is agreed
  XDamageCreate(d, w, XDamageReportRawRectangles);
  XSync(d, False);
  // Quiet first: at most a minute for the page to settle.
  double son = simdi() + 60000;
  for (;;) {
    double t0 = simdi();
    if (topla(d, olay, t0, sessiz, NULL, NULL) < 0 || simdi() > son) break;
  }
  KeyCode k = XKeysymToKeycode(d, XStringToKeysym(argv[2]));
  if (!k) {
    fprintf(stderr, "hasar: no key for %s\n", argv[2]);
    return 1;
  }
  double bas = simdi();
  XTestFakeKeyEvent(d, k, True, 0);
  XTestFakeKeyEvent(d, k, False, 0);
  XFlush(d);
  double ilk = -1;
  int sayi = 0;
  double sonCizim = topla(d, olay, bas, bekle, &ilk, &sayi);
  printf("%.1f %.1f %d\n", ilk, sonCizim, sayi);
  return 0;
}
