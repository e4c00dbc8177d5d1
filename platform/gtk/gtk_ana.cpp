// zenira on Linux: the whole system on the GTK and WebKitGTK backend.
#include <cstdio>
#include <cstdlib>

#include "platform/arka_uc.h"
#include "platform/gtk/gtk_platform.h"

std::unique_ptr<platform::Platform> platform::arkaUcOlustur() {
  // Every start may need a window or a message box; without a display there is
  // nothing the program can show, so it says why and ends.
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fputs("zenira: no display: cannot open a window (is DISPLAY or WAYLAND_DISPLAY set?)\n", stderr);
    std::exit(1);
  }
  return std::make_unique<gtkarka::GtkArka>();
}
