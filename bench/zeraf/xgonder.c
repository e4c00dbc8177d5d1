// Sends keys and mouse clicks through XTest the moment a benchmark asks, one request a
// line on standard input, so its clock starts when the event goes rather than when a
// tool has started (xdotool takes 70-150 ms to start on a busy machine).
//   xgonder       lines: "tus Control_L+v" (keysyms joined by +), "tikla" (button 1)
// Answers "tamam" once the X server has the events. Built by the benchmark that uses it:
//   cc -O2 -o xgonder xgonder.c -lX11 -lXtst
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  Display* d = XOpenDisplay(NULL);
  if (!d) return 1;
  char satir[256];
  while (fgets(satir, sizeof satir, stdin)) {
    satir[strcspn(satir, "\r\n")] = 0;
    if (strcmp(satir, "tikla") == 0) {
      XTestFakeButtonEvent(d, 1, True, CurrentTime);
      XTestFakeButtonEvent(d, 1, False, CurrentTime);
    } else if (strncmp(satir, "tus ", 4) == 0) {
      KeyCode kodlar[8];
      int n = 0;
      for (char* k = strtok(satir + 4, "+"); k && n < 8; k = strtok(NULL, "+")) {
        KeyCode c = XKeysymToKeycode(d, XStringToKeysym(k));
        if (c) kodlar[n++] = c;
      }
      for (int i = 0; i < n; i++) XTestFakeKeyEvent(d, kodlar[i], True, CurrentTime);
      for (int i = n - 1; i >= 0; i--) XTestFakeKeyEvent(d, kodlar[i], False, CurrentTime);
    } else {
      continue;
    }
    XSync(d, False);
    puts("tamam");
    fflush(stdout);
  }
  XCloseDisplay(d);
  return 0;
}
