// Starts a menu entry as a freedesktop desktop does, through GLib's own reading of
// the .desktop file (the Exec line's quoting and escapes included), or one of its
// actions, and prints the started process's number when GLib tells it.
//   masaustu_girdi FILE.desktop [ACTION]
#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: masaustu_girdi FILE.desktop [ACTION]\n", stderr);
    return 2;
  }
  // What is started must not hold this helper's output open once it has ended.
  FILE* cikti = fdopen(dup(1), "w");
  FILE* hata = fdopen(dup(2), "w");
  int bos = open("/dev/null", O_WRONLY);
  dup2(bos, 1);
  dup2(bos, 2);
  GDesktopAppInfo* g = g_desktop_app_info_new_from_filename(argv[1]);
  if (!g) {
    std::fprintf(hata, "masaustu_girdi: %s is not a usable menu entry\n", argv[1]);
    return 1;
  }
  if (argc == 3) {
    g_desktop_app_info_launch_action(g, argv[2], nullptr);
    g_object_unref(g);
    return 0;
  }
  GError* e = nullptr;
  bool tamam = g_desktop_app_info_launch_uris_as_manager(
      g, nullptr, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr,
      [](GDesktopAppInfo*, GPid pid, gpointer c) { std::fprintf(static_cast<FILE*>(c), "%d\n", pid); }, cikti, &e);
  g_object_unref(g);
  if (!tamam) {
    std::fprintf(hata, "masaustu_girdi: %s\n", e->message);
    g_error_free(e);
    return 1;
  }
  return 0;
}
