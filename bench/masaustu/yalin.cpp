// The bare WebKitGTK program the start-up benchmark sets beside zenira: one
// window, one browser, the page's title reported when the document is parsed.
//   olcum_yalin ADDRESS
// Writes "yalin-olcum: baslik TITLE" to standard error when the page's
// DOMContentLoaded has reached the program, as zenira does under ZENIRA_OLCUM.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

namespace {

void mesaj(WebKitUserContentManager*, WebKitJavascriptResult* sonuc, gpointer pencere) {
  gchar* baslik = jsc_value_to_string(webkit_javascript_result_get_js_value(sonuc));
  gtk_window_set_title(GTK_WINDOW(pencere), baslik);
  std::fprintf(stderr, "yalin-olcum: baslik %s\n", baslik);
  std::fflush(stderr);
  g_free(baslik);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: olcum_yalin ADDRESS\n", stderr);
    return 2;
  }
  if (!gtk_init_check(&argc, &argv)) {
    std::fputs("olcum_yalin: no display\n", stderr);
    return 1;
  }
  GtkWidget* pencere = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(pencere), 1000, 700);  // as the scene's window
  gtk_window_set_title(GTK_WINDOW(pencere), "yalin");
  g_signal_connect(pencere, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  WebKitUserContentManager* icerik = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler(icerik, "yalin");
  g_signal_connect(icerik, "script-message-received::yalin", G_CALLBACK(mesaj), pencere);
  WebKitUserScript* betik = webkit_user_script_new(
      "document.addEventListener('DOMContentLoaded',function(){"
      "window.webkit.messageHandlers.yalin.postMessage(document.title||'');});",
      WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(icerik, betik);
  webkit_user_script_unref(betik);

  GtkWidget* tarayici = webkit_web_view_new_with_user_content_manager(icerik);
  gtk_container_add(GTK_CONTAINER(pencere), tarayici);
  gtk_widget_show_all(pencere);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(tarayici), argv[1]);
  gtk_main();
  return 0;
}
