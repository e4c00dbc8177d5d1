// Holds a file's text on the X clipboard, as an editor the user copied from would,
// for the desktop tests' pastes (no clipboard tool is installed on the test machines).
//   masaustu_pano FILE    prints "hazir" once the clipboard is ours; ends when killed
#include <gtk/gtk.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: masaustu_pano FILE\n", stderr);
    return 2;
  }
  if (!gtk_init_check(&argc, &argv)) {
    std::fputs("masaustu_pano: no display\n", stderr);
    return 1;
  }
  gchar* metin = nullptr;
  gsize boy = 0;
  if (!g_file_get_contents(argv[1], &metin, &boy, nullptr)) {
    std::fputs("masaustu_pano: cannot read the file\n", stderr);
    return 1;
  }
  GtkClipboard* pano = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_set_text(pano, metin, static_cast<gint>(boy));
  g_free(metin);
  std::puts("hazir");
  std::fflush(stdout);
  gtk_main();
  return 0;
}
