// Asks an X11 window to close, as a window manager's close button does
// (WM_DELETE_WINDOW), for desktops under Xvfb with no window manager.
//   masaustu_kapat WINDOW_ID
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: masaustu_kapat WINDOW_ID\n", stderr);
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fputs("masaustu_kapat: no display\n", stderr);
    return 1;
  }
  Window w = std::strtoul(argv[1], nullptr, 0);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  Status s = XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
  XCloseDisplay(d);
  return s ? 0 : 1;
}
