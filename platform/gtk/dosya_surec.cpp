// Message boxes, the taskbar identity and the engine's version; processes, the
// environment and files: GLib and GTK calls standing in for Win32's.
#include <sys/wait.h>

#include <cstdlib>
#include <vector>

#include "platform/gtk/gtk_arka.h"

namespace gtkarka {

namespace {

std::string gHata(GError* e) {
  std::string s = e ? e->message : "unknown error";
  if (e) g_error_free(e);
  return s;
}

}  // namespace

// ---- Message boxes, identity, runtime ----

int GtkArka::mesajKutusu(const char16_t* baslik, const char16_t* metin, uint32_t bayrak) {
  bool soru = (bayrak & 0x0F) == platform::MB_YESNO;
  GtkMessageType tur = (bayrak & 0xF0) == platform::MB_ICONQUESTION ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO;
  std::string m = u8(metin);
  GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, tur, GTK_BUTTONS_NONE, "%s", m.c_str());
  // The users read Turkish, as on their Windows; the locale of this machine may not be.
  if (soru) {
    gtk_dialog_add_buttons(GTK_DIALOG(d), "_Evet", GTK_RESPONSE_YES, "_Hayır", GTK_RESPONSE_NO, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_YES);
  } else {
    gtk_dialog_add_button(GTK_DIALOG(d), "_Tamam", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_OK);
  }
  gtk_window_set_title(GTK_WINDOW(d), u8(baslik).c_str());
  // GTK 3 no longer draws the type's icon by itself; Windows' boxes show it.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* simge = gtk_image_new_from_icon_name(
      tur == GTK_MESSAGE_QUESTION ? "dialog-question" : "dialog-information", GTK_ICON_SIZE_DIALOG);
  gtk_widget_show(simge);
  gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(d), simge);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_window_set_position(GTK_WINDOW(d), GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(d), TRUE);
  int yanit = gtk_dialog_run(GTK_DIALOG(d));
  gtk_widget_destroy(d);
  if (!soru) return platform::IDOK;
  // A Yes/No box closed by its frame counts as No.
  return yanit == GTK_RESPONSE_YES ? platform::IDYES : platform::IDNO;
}

uint32_t GtkArka::uygulamaKimligiAyarla(const char16_t* kimlik) {
  std::string k = u8(kimlik);
  if (k.empty()) return E_FAIL;
  // The taskbar identity of X11 and Wayland: the program name and WM_CLASS of the windows made afterwards.
  g_set_prgname(k.c_str());
  gdk_set_program_class(k.c_str());
  return 0;
}

platform::CalismaZamaniSurumu GtkArka::calismaZamaniSurumu() {
  platform::CalismaZamaniSurumu s;
  s.surum = std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) + "." +
            std::to_string(webkit_get_micro_version());
  return s;
}

// ---- Processes ----

platform::SurecSonucu GtkArka::surecBaslat(const platform::SurecIstegi& istek) {
  const auto& a = istek.argumanlar;
  std::string program = metin::kucukHarf(istek.program);
  // Opening with the user's default handler.
  if (program == "rundll32" && a.size() >= 2 && metin::kucukHarf(a[0]) == "url.dll,fileprotocolhandler") {
    // Not on the UI thread's time: finding and starting the handler can take a
    // good part of a second. A failure arrives later and is only logged.
    g_app_info_launch_default_for_uri_async(
        a[1].c_str(), nullptr, nullptr,
        [](GObject*, GAsyncResult* r, gpointer) {
          GError* e = nullptr;
          if (!g_app_info_launch_default_for_uri_finish(r, &e)) metin::gunluk("opening outside failed: " + gHata(e));
        },
        nullptr);
    return {};
  }
  // Showing a file in the file manager: its folder, with the file selected where the
  // file manager offers that over D-Bus.
  if (program == "explorer") {
    std::string hepsi;
    for (size_t i = 0; i < a.size(); ++i) hepsi += (i ? " " : "") + a[i];
    std::string yol = hepsi;
    bool sec = false;
    if (auto i = metin::kucukHarf(hepsi).find("/select,"); i != std::string::npos) {
      yol = hepsi.substr(i + 8);
      sec = true;
    }
    while (!yol.empty() && (yol.front() == ' ' || yol.front() == '"')) yol.erase(0, 1);
    while (!yol.empty() && (yol.back() == ' ' || yol.back() == '"')) yol.pop_back();
    if (yol.empty()) return {"no path to show", 0};
    if (sec && g_getenv("DBUS_SESSION_BUS_ADDRESS")) {
      if (GDBusConnection* b = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        gchar* uri = g_filename_to_uri(yol.c_str(), nullptr, nullptr);
        if (uri) {
          const gchar* uriler[] = {uri, nullptr};
          GVariant* r = g_dbus_connection_call_sync(b, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                    "org.freedesktop.FileManager1", "ShowItems",
                                                    g_variant_new("(^ass)", uriler, ""), nullptr,
                                                    G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, nullptr);
          g_free(uri);
          if (r) {
            g_variant_unref(r);
            g_object_unref(b);
            return {};
          }
        }
        g_object_unref(b);
      }
    }
    std::string klasor = yol;
    if (sec) {
      gchar* k = g_path_get_dirname(yol.c_str());
      klasor = k;
      g_free(k);
    }
    gchar* uri = g_filename_to_uri(klasor.c_str(), nullptr, nullptr);
    if (!uri) return {"not an absolute path: " + klasor, 0};
    GError* e = nullptr;
    bool tamam = g_app_info_launch_default_for_uri(uri, nullptr, &e);
    g_free(uri);
    return tamam ? platform::SurecSonucu{} : platform::SurecSonucu{gHata(e), 0};
  }
  // Anything else is a real program, found on the search path or not at all.
  std::vector<gchar*> argv;
  argv.push_back(const_cast<gchar*>(istek.program.c_str()));
  for (const auto& s : a) argv.push_back(const_cast<gchar*>(s.c_str()));
  argv.push_back(nullptr);
  int bayrak = G_SPAWN_SEARCH_PATH;
  if (istek.gizli) bayrak |= G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL;
  GError* e = nullptr;
  if (!istek.bekle) {
    if (!g_spawn_async(nullptr, argv.data(), nullptr, GSpawnFlags(bayrak), nullptr, nullptr, nullptr, &e))
      return {gHata(e), 0};
    return {};
  }
  int durum = 0;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, GSpawnFlags(bayrak | G_SPAWN_CHILD_INHERITS_STDIN), nullptr, nullptr,
                    nullptr, nullptr, &durum, &e))
    return {gHata(e), 0};
  if (WIFEXITED(durum)) return {"", WEXITSTATUS(durum)};
  return {"", 128 + (WIFSIGNALED(durum) ? WTERMSIG(durum) : 0)};
}

// ---- Environment and files ----

std::string GtkArka::evKlasoru() {
  const char* v = std::getenv("HOME");
  return v && *v ? v : g_get_home_dir();
}

// The desktop folder of the user's folders list (~/.config/user-dirs.dirs: "Masaüstü" on a
// Turkish desktop); GLib answers ~/Desktop when the list names none.
std::string GtkArka::masaustuKlasoru() {
  const gchar* d = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
  return d ? d : "";
}

platform::MasaustuKurallari GtkArka::masaustuKurallari() { return platform::MasaustuKurallari::freedesktop; }

std::string GtkArka::geciciKlasor() {
  const char* v = std::getenv("TMPDIR");
  return v && *v ? v : "/tmp";
}

}  // namespace gtkarka
