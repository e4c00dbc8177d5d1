// The smallest WebKitGTK program that shows a page over the whole screen with a chosen
// way of drawing, for trying the engine's roads against the kiosk's idle animations:
//   olcum_yol asla|her ADDRESS
// asla: no accelerated compositing (the page drawn by the CPU into the window, as the
// kiosk draws without a GPU); her: always composited (layers by the engine's compositor,
// on a machine without a GPU through the CPU-emulated GL). WEBKIT_* variables of the
// environment (WEBKIT_SKIA_ENABLE_CPU_RENDERING and the like) reach the engine as they are.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "asla") != 0 && std::strcmp(argv[1], "her") != 0)) {
    std::fputs("usage: olcum_yol asla|her ADDRESS\n", stderr);
    return 2;
  }
  if (!gtk_init_check(&argc, &argv)) {
    std::fputs("olcum_yol: no display\n", stderr);
    return 1;
  }
  GdkRectangle ekran{0, 0, 1366, 768};
  if (GdkMonitor* m = gdk_display_get_primary_monitor(gdk_display_get_default())) gdk_monitor_get_geometry(m, &ekran);
  GtkWidget* pencere = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(pencere), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(pencere), ekran.width, ekran.height);
  gtk_window_move(GTK_WINDOW(pencere), ekran.x, ekran.y);
  gtk_window_set_title(GTK_WINDOW(pencere), "olcum_yol");
  g_signal_connect(pencere, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  GtkWidget* tarayici = webkit_web_view_new();
  WebKitSettings* a = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(tarayici));
  webkit_settings_set_hardware_acceleration_policy(a, std::strcmp(argv[1], "her") == 0
                                                          ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                                          : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  gtk_container_add(GTK_CONTAINER(pencere), tarayici);
  gtk_widget_show_all(pencere);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(tarayici), argv[2]);
  gtk_main();
  return 0;
}
