// Printing with the page's own paper.
//
// WebKitGTK prints the top document through its print operation and takes one page
// setup for a whole print; it has no call to print a frame, which only its own print
// dialog does, nor a way to read the page's @page rules. So window.print first has
// the rules read (pages/sayfa_kurallari.js) and reported in the host's script world;
// the paper chosen from them becomes that one page setup. A frame prints through the
// engine's dialog, with that paper if its report came.
#include <gtk/gtkunixprint.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/baski.h"
#include "platform/gtk/gtk_arka.h"
#include "temel/gomulu.h"

namespace gtkarka {

// Page world, every frame: window.print (and so Ctrl+P) first has the page's @page
// rules read, through the document, in the bridge world. The top document also learns
// that each of its prints is answered (an event 'zn-baski' saying what became of it:
// sonucBildir below) and how the engine scales a printed page: it lays the page out a
// whole number of CSS pixels wide and scales the drawing to the paper, so a page that
// places its marks on a printer's dots scales them back.
const char* const YAZDIRMA_KOPRUSU =
    "(function(){var d=document,O=CustomEvent,g=EventTarget.prototype.dispatchEvent,w=window,p=w.print;"
    "w.print=function print(){g.call(d,new O('zenira-yazdir'));return p.call(w);};"
    "if(w!==w.top)return;var t=function(a,v){Object.defineProperty(w,a,{value:v});};t('znBaskiYaniti',true);"
    "t('znBaskiOlcegi',function(mm){var x=mm*96/25.4;return x>0?x/Math.round(x):1;});})();";

// Bridge world, every frame: reads the rules (pages/sayfa_kurallari.js) and reports
// them before the print request itself reaches the host. A frame of another origin
// than the top document reports nothing: its print keeps the engine's own course.
std::string yazdirmaDinleyicisi() {
  std::string oku(gomulu::dosya("sayfa_kurallari.js").value_or("(function(){return ''})"));
  return "(function(){var w=window,h=w.webkit.messageHandlers.zeniraBaski,ust=w.top,oku=" + oku +
         ";\nfunction bizden(){if(w===ust)return true;try{var d=ust.document;return!!(d&&d.documentElement);}"
         "catch(e){return false;}}"
         "document.addEventListener('zenira-yazdir',function(){if(!bizden())return;var m;try{m=oku();}catch(e){}"
         "if(typeof m!=='string')m=JSON.stringify({t:Date.now(),cerceve:w!==ust,kurallar:[]});"
         "h.postMessage(m);});})();";
}

// The engine paints the view's background colour (the brand's dark one) under a
// page that has none, on paper too; printed, such a page is on white paper, as
// in Chromium. A user style: any background the page gives its root wins.
const char* const BASKI_STILI = "@media print { :root { background-color: #fff } }";

namespace {

baski::Kagit kagitOku(GtkPageSetup* s) {
  baski::Kagit k;
  k.genislik = gtk_page_setup_get_paper_width(s, GTK_UNIT_MM);
  k.yukseklik = gtk_page_setup_get_paper_height(s, GTK_UNIT_MM);
  k.ust = gtk_page_setup_get_top_margin(s, GTK_UNIT_MM);
  k.sag = gtk_page_setup_get_right_margin(s, GTK_UNIT_MM);
  k.alt = gtk_page_setup_get_bottom_margin(s, GTK_UNIT_MM);
  k.sol = gtk_page_setup_get_left_margin(s, GTK_UNIT_MM);
  GtkPaperSize* p = gtk_page_setup_get_paper_size(s);
  if (!gtk_paper_size_is_custom(p)) k.ad = gtk_paper_size_get_name(p);
  k.yatay = gtk_page_setup_get_orientation(s) == GTK_PAGE_ORIENTATION_LANDSCAPE;
  return k;
}

// Margins are those of the page as it lies, so they are set after the orientation.
GtkPageSetup* kagitKur(const baski::Kagit& k) {
  GtkPageSetup* s = gtk_page_setup_new();
  GtkPaperSize* p = nullptr;
  if (!k.ad.empty()) p = gtk_paper_size_new(k.ad.c_str());
  if (p && gtk_paper_size_get_name(p) == k.ad) {
    gtk_page_setup_set_paper_size(s, p);
    gtk_page_setup_set_orientation(s, k.yatay ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
  } else {
    if (p) gtk_paper_size_free(p);
    // The name in the C locale's numbers, the shown one in the user's.
    char g[G_ASCII_DTOSTR_BUF_SIZE], y[G_ASCII_DTOSTR_BUF_SIZE];
    gchar* ad = g_strdup_printf("custom_%sx%smm", g_ascii_formatd(g, sizeof g, "%g", k.genislik),
                                g_ascii_formatd(y, sizeof y, "%g", k.yukseklik));
    gchar* gorunen = g_strdup_printf("%g × %g mm", k.genislik, k.yukseklik);
    p = gtk_paper_size_new_custom(ad, gorunen, k.genislik, k.yukseklik, GTK_UNIT_MM);
    g_free(ad);
    g_free(gorunen);
    gtk_page_setup_set_paper_size(s, p);
    gtk_page_setup_set_orientation(s, GTK_PAGE_ORIENTATION_PORTRAIT);
  }
  gtk_paper_size_free(p);
  gtk_page_setup_set_top_margin(s, k.ust, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(s, k.sag, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(s, k.alt, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(s, k.sol, GTK_UNIT_MM);
  return s;
}
}  // namespace

void GtkArka::baskiKurallari(WebKitUserContentManager*, WebKitJavascriptResult* sonuc, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  JSCValue* v = webkit_javascript_result_get_js_value(sonuc);
  if (!jsc_value_is_string(v)) return;
  gchar* metin = jsc_value_to_string(v);
  std::optional<baski::Rapor> r = baski::raporCoz(metin ? metin : "");
  g_free(metin);
  if (!r) return;
  // Test hook: ZENIRA_BASKI_RAPOR_GECIKMESI=<ms> holds the first report of the
  // process back that long, as a loaded machine may, so that it comes in late.
  static bool gecikti = false;
  const char* gecikme = std::getenv("ZENIRA_BASKI_RAPOR_GECIKMESI");
  if (gecikme && *gecikme && !gecikti) {
    gecikti = true;
    struct Geciken {
      GtkArka* s;
      baski::Rapor r;
    };
    g_timeout_add(
        static_cast<guint>(std::strtoul(gecikme, nullptr, 10)),
        [](gpointer p) -> gboolean {
          auto* g = static_cast<Geciken*>(p);
          g->s->raporlar_.geldi(std::move(g->r));
          delete g;
          return G_SOURCE_REMOVE;
        },
        new Geciken{s, std::move(*r)});
    return;
  }
  s->raporlar_.geldi(std::move(*r));
}

namespace {

// How long a print request waits for its report, which is posted just before it on
// a channel of its own and now and then comes in just after it. The page stays
// inside print() meanwhile.
constexpr int RAPOR_BEKLEME_MS = 500;

// GTK's file printer, by the name it has in this locale.
const char* dosyaYazicisi() { return g_dgettext("gtk30", "Print to File"); }

// Unattended, the engine's own print dialog (the only way the engine prints a frame
// rather than the top document) is answered as a user would: "Print" once it shows
// the file printer the settings name. A dialog that never gets there is cancelled
// after a minute, so that no run waits on it for ever.
void diyaloguYanitla() {
  g_timeout_add(
      50,
      [](gpointer p) -> gboolean {
        auto* son = static_cast<gint64*>(p);
        GType tur = g_type_from_name("GtkPrintUnixDialog");
        GtkWidget* diyalog = nullptr;
        GList* pencereler = gtk_window_list_toplevels();
        for (GList* l = pencereler; l && tur; l = l->next)
          if (G_TYPE_CHECK_INSTANCE_TYPE(l->data, tur) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
            diyalog = GTK_WIDGET(l->data);
        g_list_free(pencereler);
        bool hazir = false;
        if (diyalog) {
          GObject* yazici = nullptr;
          g_object_get(diyalog, "selected-printer", &yazici, nullptr);
          gchar* ad = nullptr;
          if (yazici) g_object_get(yazici, "name", &ad, nullptr);
          hazir = ad && std::strcmp(ad, dosyaYazicisi()) == 0;
          g_free(ad);
          if (yazici) g_object_unref(yazici);
        }
        if (hazir || g_get_monotonic_time() > *son) {
          if (!hazir) std::fprintf(stderr, "zenira: the print dialog did not offer the file printer; cancelled\n");
          if (diyalog) gtk_dialog_response(GTK_DIALOG(diyalog), hazir ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
          delete son;
          return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
      },
      new gint64(g_get_monotonic_time() + 60 * G_TIME_SPAN_SECOND));
}

// What became of a print the top document asked for, told to its own world, where it
// waits for it: "basildi" (handed to the printer), "vazgecildi" (the dialog was
// cancelled), "hata" (printing failed) or "bilinmiyor" (the engine's own dialog ran,
// whose answer the host is not given).
void sonucBildir(WebKitWebView* v, const char* sonuc) {
  if (!v) return;
  std::string b = std::string("document.dispatchEvent(new CustomEvent('zn-baski',{detail:'") + sonuc + "'}));";
  webkit_web_view_evaluate_javascript(v, b.c_str(), static_cast<gssize>(b.size()), nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

constexpr const char* HATA_ISARETI = "zenira-baski-hatasi";

void baskiBasarisiz(WebKitPrintOperation* i, GError* e, gpointer) {
  g_object_set_data(G_OBJECT(i), HATA_ISARETI, GINT_TO_POINTER(1));
  std::fprintf(stderr, "zenira: printing failed: %s\n", e ? e->message : "unknown error");
}

// The print dialog, as the engine shows its own, run here, so that what the user chose
// can be completed before printing starts. The engine draws a printed page a whole number
// of points large, and CUPS centres such a page on the paper asked for: every mark would
// move by a fraction of a point, off the printer's dots. A CUPS job is asked to put the
// page at the paper's top-left corner instead (an option of its PDF filter; other
// printers ignore it). On the paper the page asked for, its own margins stay.
bool diyalogdanYazdir(GtkWindow* ust, WebKitPrintOperation* islem) {
  GtkWidget* d = gtk_print_unix_dialog_new(nullptr, ust);
  GtkPrintUnixDialog* u = GTK_PRINT_UNIX_DIALOG(d);
  gtk_print_unix_dialog_set_manual_capabilities(
      u, static_cast<GtkPrintCapabilities>(GTK_PRINT_CAPABILITY_NUMBER_UP | GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT |
                                           GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_REVERSE |
                                           GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE |
                                           GTK_PRINT_CAPABILITY_SCALE | GTK_PRINT_CAPABILITY_GENERATE_PDF));
  gtk_print_unix_dialog_set_embed_page_setup(u, TRUE);
  if (GtkPrintSettings* a = webkit_print_operation_get_print_settings(islem)) gtk_print_unix_dialog_set_settings(u, a);
  GtkPageSetup* istenen = webkit_print_operation_get_page_setup(islem);
  if (istenen) gtk_print_unix_dialog_set_page_setup(u, istenen);
  const bool yazdir = gtk_dialog_run(GTK_DIALOG(d)) == GTK_RESPONSE_OK;
  if (yazdir) {
    GtkPrintSettings* a = gtk_print_unix_dialog_get_settings(u);
    if (GtkPrinter* y = gtk_print_unix_dialog_get_selected_printer(u))
      gtk_print_settings_set_printer(a, gtk_printer_get_name(y));
    gtk_print_settings_set(a, "cups-position", "top-left");
    webkit_print_operation_set_print_settings(islem, a);
    g_object_unref(a);
    GtkPageSetup* k = gtk_page_setup_copy(gtk_print_unix_dialog_get_page_setup(u));
    if (istenen) {
      auto ayni = [&](GtkUnit b) {
        return std::abs(gtk_page_setup_get_paper_width(k, b) - gtk_page_setup_get_paper_width(istenen, b)) < 0.5 &&
               std::abs(gtk_page_setup_get_paper_height(k, b) - gtk_page_setup_get_paper_height(istenen, b)) < 0.5;
      };
      if (ayni(GTK_UNIT_MM)) {
        gtk_page_setup_set_top_margin(k, gtk_page_setup_get_top_margin(istenen, GTK_UNIT_MM), GTK_UNIT_MM);
        gtk_page_setup_set_right_margin(k, gtk_page_setup_get_right_margin(istenen, GTK_UNIT_MM), GTK_UNIT_MM);
        gtk_page_setup_set_bottom_margin(k, gtk_page_setup_get_bottom_margin(istenen, GTK_UNIT_MM), GTK_UNIT_MM);
        gtk_page_setup_set_left_margin(k, gtk_page_setup_get_left_margin(istenen, GTK_UNIT_MM), GTK_UNIT_MM);
      }
    }
    webkit_print_operation_set_page_setup(islem, k);
    g_object_unref(k);
  }
  gtk_widget_destroy(d);
  return yazdir;
}

// Printing goes on after the calls that start it; the operation lives until it has
// finished, and then the page is told how it ended.
void bitinceBildir(WebKitPrintOperation* i, WebKitWebView* v) {
  g_object_ref(i);
  g_signal_connect(i, "failed", G_CALLBACK(baskiBasarisiz), nullptr);
  g_signal_connect(i, "finished", G_CALLBACK(+[](WebKitPrintOperation* o, gpointer g) {
                     sonucBildir(static_cast<WebKitWebView*>(g),
                                 g_object_get_data(G_OBJECT(o), HATA_ISARETI) ? "hata" : "basildi");
                     g_object_unref(o);
                   }),
                   v);
}

}  // namespace

// The page's paper goes to the print operation: selected in the dialog, which
// still lets the user choose another printer and paper. The top document is printed
// here; a frame, or a print whose report never came (a frame of another origin),
// keeps the engine's own course, through its dialog, with that paper if any.
// ZENIRA_BASKI_DOSYASI names a PDF file to print to with no dialog, for tests
// and unattended runs.
gboolean GtkArka::yazdirmaIstegi(WebKitWebView*, WebKitPrintOperation* islem, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  const double baslangic = static_cast<double>(g_get_real_time()) / 1000;
  const gint64 son = g_get_monotonic_time() + RAPOR_BEKLEME_MS * G_TIME_SPAN_MILLISECOND;
  std::optional<baski::Rapor> rapor;
  while (!(rapor = s->raporlar_.al()) && g_get_monotonic_time() < son) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
  }
  if (!rapor) s->raporlar_.vazgecildi(baslangic, RAPOR_BEKLEME_MS);
  if (rapor) {
    GtkPageSetup* varsayilan = gtk_page_setup_new();
    if (auto k = baski::kagitSec(rapor->kurallar, kagitOku(varsayilan), rapor->sayfaAdi)) {
      GtkPageSetup* kurulum = kagitKur(*k);
      webkit_print_operation_set_page_setup(islem, kurulum);
      g_object_unref(kurulum);
    }
    g_object_unref(varsayilan);
  }

  const char* dosya = std::getenv("ZENIRA_BASKI_DOSYASI");
  const bool gozetimsiz = dosya && *dosya;
  if (gozetimsiz) {
    gchar* uri = g_filename_to_uri(dosya, nullptr, nullptr);
    if (!uri) {
      std::fprintf(stderr, "zenira: ZENIRA_BASKI_DOSYASI is not an absolute path: %s\n", dosya);
      return TRUE;
    }
    GtkPrintSettings* a = gtk_print_settings_new();
    gtk_print_settings_set_printer(a, dosyaYazicisi());
    gtk_print_settings_set(a, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    gtk_print_settings_set(a, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    g_free(uri);
    webkit_print_operation_set_print_settings(islem, a);
    g_object_unref(a);
  }
  if (!rapor || rapor->cerceve) {
    if (gozetimsiz) {
      g_signal_connect(islem, "failed", G_CALLBACK(baskiBasarisiz), nullptr);
      diyaloguYanitla();
    }
    sonucBildir(s->tarayici_, "bilinmiyor");
    return FALSE;
  }

  if (gozetimsiz || diyalogdanYazdir(GTK_WINDOW(s->pencere_), islem)) {
    bitinceBildir(islem, s->tarayici_);
    webkit_print_operation_print(islem);
  } else {
    sonucBildir(s->tarayici_, "vazgecildi");
  }
  return TRUE;
}

}  // namespace gtkarka
