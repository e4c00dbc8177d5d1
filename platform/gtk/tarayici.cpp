// The one browser: a WebKitGTK view standing in for WebView2, its own URI scheme
// for page text and bodies, and the script bridge reached from the top document only.
#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

#include "platform/gtk/gtk_arka.h"
#include "platform/gtk/uzanti_iletileri.h"

namespace gtkarka {

namespace {

using platform::HWND;
using platform::RECT;

// The message handler lives in a script world of its own, reached from the top
// document only: WebKit exposes a page-world handler to every frame, and a frame
// inside the page (an advertisement, a foreign widget) must not call the host.
constexpr const char* KOPRU_DUNYASI = "zenira-kopru";

// Page world, top frame: window.chrome.webview.postMessage, as WebView2 has it,
// hands each text across the shared document to the bridge world. Dispatching
// is synchronous, so texts keep their order.
constexpr const char* MESAJ_KOPRUSU =
    "(function(){var d=document,O=CustomEvent,g=EventTarget.prototype.dispatchEvent;"
    "var c=window.chrome||(window.chrome={});"
    "c.webview={postMessage:function(m){if(typeof m==='string')"
    "g.call(d,new O('zenira-kopru-mesaji',{detail:m}));}};})();";

// Bridge world, top frame: forwards those texts to the handler with the address
// of the document they came from. The page's own world can change neither: this
// world has its own view of the document's location.
constexpr const char* KOPRU_DINLEYICI =
    "(function(){var h=window.webkit.messageHandlers.zenira,l=window.location;"
    "document.addEventListener('zenira-kopru-mesaji',function(e){"
    "if(typeof e.detail==='string')h.postMessage({kaynak:l.href,metin:e.detail});});})();";

void betikEkle(WebKitUserContentManager* icerik, const char* betik, const char* dunya,
               WebKitUserContentInjectedFrames cerceveler = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME) {
  WebKitUserScript* k =
      dunya ? webkit_user_script_new_for_world(betik, cerceveler, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, dunya,
                                               nullptr, nullptr)
            : webkit_user_script_new(betik, cerceveler, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(icerik, k);
  webkit_user_script_unref(k);
}

}  // namespace

// ---- The browser ----

platform::OrtamSonucu GtkArka::CreateCoreWebView2Environment(const char16_t* veriKlasoru,
                                                             platform::TarayiciOlaylari* olaylar) {
  olaylar_ = olaylar;
  veriKlasoru_ = u8(veriKlasoru);
  if (!baglam_) {
    WebKitWebsiteDataManager* veri = nullptr;
    if (!veriKlasoru_.empty()) {
      std::string onbellek = veriKlasoru_ + "/onbellek";
      veri = webkit_website_data_manager_new("base-data-directory", veriKlasoru_.c_str(), "base-cache-directory",
                                             onbellek.c_str(), nullptr);
    } else {
      veri = webkit_website_data_manager_new(nullptr);
    }
    baglam_ = webkit_web_context_new_with_website_data_manager(veri);
    g_object_unref(veri);
    g_signal_connect(baglam_, "initialize-web-extensions", G_CALLBACK(uzantilariHazirla), this);
    // Page text gets a real origin of its own, so its local storage lasts.
    webkit_web_context_register_uri_scheme(baglam_, "zenira", yerelIstek, this, nullptr);
    WebKitSecurityManager* g = webkit_web_context_get_security_manager(baglam_);
    webkit_security_manager_register_uri_scheme_as_secure(g, "zenira");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(g, "zenira");
    icerik_ = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_in_world(icerik_, "zenira", KOPRU_DUNYASI);
    g_signal_connect(icerik_, "script-message-received::zenira", G_CALLBACK(betikMesaji), this);
    webkit_user_content_manager_register_script_message_handler_in_world(icerik_, "zeniraBaski", KOPRU_DUNYASI);
    g_signal_connect(icerik_, "script-message-received::zeniraBaski", G_CALLBACK(baskiKurallari), this);
    betikEkle(icerik_, KOPRU_DINLEYICI, KOPRU_DUNYASI);
    betikEkle(icerik_, yazdirmaDinleyicisi().c_str(), KOPRU_DUNYASI, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES);
    betikEkle(icerik_, MESAJ_KOPRUSU, nullptr);
    betikEkle(icerik_, YAZDIRMA_KOPRUSU, nullptr, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES);
    WebKitUserStyleSheet* st = webkit_user_style_sheet_new(BASKI_STILI, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                           WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(icerik_, st);
    webkit_user_style_sheet_unref(st);
  }
  kuyrugaKoy({0, ORTAM_TAMAM, 0, 0});
  return {};
}

uint32_t GtkArka::CreateCoreWebView2Controller(HWND h) {
  if (!bizimPencere(h) || !baglam_) return E_FAIL;  // no window to put it in
  if (!tarayici_) {
    // WebView2's additional browser arguments: only the autoplay policy has a WebKit counterpart.
    const char* ek = std::getenv("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS");
    bool otomatikOynat = ek && std::strstr(ek, "--autoplay-policy=no-user-gesture-required");
    WebKitWebsitePolicies* kurallar = webkit_website_policies_new_with_policies(
        "autoplay", otomatikOynat ? WEBKIT_AUTOPLAY_ALLOW : WEBKIT_AUTOPLAY_ALLOW_WITHOUT_SOUND, nullptr);
    tarayici_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", baglam_, "user-content-manager",
                                             icerik_, "website-policies", kurallar, nullptr));
    g_object_unref(kurallar);
    GdkRGBA r = arkaPlanRengi(std::getenv("WEBVIEW2_DEFAULT_BACKGROUND_COLOR"));
    webkit_web_view_set_background_color(tarayici_, &r);
    g_signal_connect(tarayici_, "permission-request", G_CALLBACK(izinIstegi), this);
    g_signal_connect(tarayici_, "context-menu", G_CALLBACK(baglamMenusu), this);
    g_signal_connect(tarayici_, "load-changed", G_CALLBACK(yuklemeDegisti), this);
    g_signal_connect(tarayici_, "load-failed", G_CALLBACK(yuklemeBasarisiz), this);
    g_signal_connect(tarayici_, "script-dialog", G_CALLBACK(betikDiyalogu), this);
    g_signal_connect(tarayici_, "print", G_CALLBACK(yazdirmaIstegi), this);
    g_signal_connect(tarayici_, "web-process-terminated", G_CALLBACK(sayfaSureciBitti), this);
    g_signal_connect(tarayici_, "user-message-received", G_CALLBACK(uzantiIletisi), this);
    tarayiciAyarlariniUygula();
    gtk_container_add(GTK_CONTAINER(pencere_), GTK_WIDGET(tarayici_));
    gtk_widget_show(GTK_WIDGET(tarayici_));
  }
  kuyrugaKoy({0, DENETCI_TAMAM, 0, 0});
  return 0;
}

void GtkArka::SubscribeEvents() { olaylarAcik_ = true; }

// WebKit's web process is the page's renderer; the program itself is the browser.
void GtkArka::sayfaSureciBitti(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  if (s->olaylarAcik_ && s->olaylar_) s->olaylar_->ProcessFailed(platform::PROCESS_FAILED_RENDER_PROCESS_EXITED);
}

void GtkArka::Reload() {
  if (tarayici_) webkit_web_view_reload(tarayici_);
}

uint32_t GtkArka::GetSettings() { return tarayici_ ? 0 : E_FAIL; }

bool gpuVar(const std::string& dri) {
  const char* yazilim = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (yazilim && *yazilim && std::strcmp(yazilim, "0") != 0) return false;
  GDir* d = g_dir_open(dri.c_str(), 0, nullptr);
  if (!d) return false;
  bool var = false;
  while (const char* ad = g_dir_read_name(d))
    if (g_str_has_prefix(ad, "renderD")) var = true;
  g_dir_close(d);
  return var;
}

void GtkArka::tarayiciAyarlariniUygula() {
  if (!tarayici_) return;
  WebKitSettings* a = webkit_web_view_get_settings(tarayici_);
  webkit_settings_set_enable_developer_extras(a, gelistiriciAraclari_);
  webkit_settings_set_enable_back_forward_navigation_gestures(a, FALSE);
  // Composited on a CPU-emulated GPU, a full-screen frame took 0.2-0.5 s on a small
  // machine (a kiosk's scan result half a second late); drawn directly, one or two frames.
  if (!gpuVar()) webkit_settings_set_hardware_acceleration_policy(a, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

uint32_t GtkArka::PutSetting(platform::TarayiciAyari ayar, bool deger) {
  if (!tarayici_) return E_FAIL;
  using A = platform::TarayiciAyari;
  switch (ayar) {
    case A::AreDefaultContextMenusEnabled:
      baglamMenusuAcik_ = deger;
      break;
    case A::AreDevToolsEnabled:
      gelistiriciAraclari_ = deger;
      break;
    // WebKitGTK has no status bar, zoom control, browser keys or swipe navigation
    // of its own to switch off.
    default:
      break;
  }
  tarayiciAyarlariniUygula();
  return 0;
}

void GtkArka::Navigate(const char16_t* adres) {
  if (tarayici_) webkit_web_view_load_uri(tarayici_, u8(adres).c_str());
}

// The text is served at the page-text address, so the page has a stable origin
// (local storage works) and a reload shows it again.
void GtkArka::NavigateToString(const char16_t* html) {
  if (!tarayici_) return;
  yerelHtml_ = u8(html);
  webkit_web_view_load_uri(tarayici_, YEREL_ADRES);
}

std::string GtkArka::sayfaMetniAdresi() { return YEREL_ADRES; }
std::string GtkArka::govdeAdresi() { return GOVDE_ADRESI; }

namespace {

// WebKitGTK hands a request's body to the program (webkit_uri_scheme_request_get_http_body)
// by resolving the blobs in it where the program runs, which holds none of them: a body
// holding a Blob or a File (FormData with a file included) ends the program there. So
// page script never reaches that call. The host reads only bodies that the bridge's own
// world made, from a text: the page world asks it through the document (an event of
// its own) for every request to the body address, and it sends them with a proof that
// page script never sees. Anything else that comes to the body address is answered
// without its body being touched.

// Bridge world, top frame: makes the page's requests to the body address, text bodies
// only, and hands the answers back as text through the document. Its fetch, location
// and event calls are this world's own, out of page script's reach.
// Both texts are ours and plain ASCII (hexadecimal digits, the address): quoted as they are.
std::string govdeDinleyicisi(const std::string& kanit, const char* taban) {
  return "(function(){var K='" + kanit + "',T='" + taban + "'" +
         ",d=document,l=window.location,O=CustomEvent,g=EventTarget.prototype.dispatchEvent,f=window.fetch,J=JSON;"
         "function cevap(no,b,t){g.call(d,new O('zenira-govde-yaniti',{detail:J.stringify({no:no,b:b})+'\\n'+t}));}"
         // Decoded as it arrives, so decoding overlaps the transfer.
         "function oku(r){var b=r.body;if(!b||typeof b.getReader!=='function')return r.text();"
         "var o=b.getReader(),c=new TextDecoder(),p=[];function s(){return o.read().then(function(x){"
         "if(x.done){p.push(c.decode());return p.join('');}p.push(c.decode(x.value,{stream:true}));return s();});}"
         "return s();}"
         "d.addEventListener('zenira-govde-istegi',function(e){var s=e.detail;if(typeof s!=='string')return;"
         "var i=s.indexOf('\\n');if(i<0)return;var b;try{b=J.parse(s.slice(0,i));}catch(x){return;}"
         "if(!b||typeof b!=='object')return;var no=b.no;"
         "if(typeof b.adres!=='string'||b.adres.indexOf(T)!==0||(b.yontem!=='GET'&&b.yontem!=='POST'))"
         "return cevap(no,{hata:'not a request for the body address'},'');"
         "var o={method:b.yontem,cache:'no-store',headers:{'Zn-Kanit':K,'Zn-Belge':l.href}};"
         "if(b.yontem==='POST')o.body=s.slice(i+1);"
         "f.call(window,b.adres,o).then(function(r){return oku(r).then(function(t){"
         "cevap(no,{durum:r.status,surum:r.headers.get('Zn-Surum')||''},t);});},"
         "function(h){cevap(no,{hata:String(h&&h.message||h)},'');});});})();";
}

// Page world, top frame: window.znGovdeIste(address, {method, body}) makes a request to
// the body address through the bridge world and answers what the page helper reads of a
// response (ok, status, headers.get, text, json). Bodies are texts.
// Where the extension gave the document its own call, that one stays.
constexpr const char* GOVDE_ISTEGI =
    "(function(){if(typeof window.znGovdeIste==='function')return;var "
    "d=document,O=CustomEvent,g=EventTarget.prototype.dispatchEvent,J=JSON,n=0,bek={};"
    "d.addEventListener('zenira-govde-yaniti',function(e){var s=e.detail;if(typeof s!=='string')return;"
    "var i=s.indexOf('\\n');if(i<0)return;var m;try{m=J.parse(s.slice(0,i));}catch(x){return;}"
    "var p=m&&bek[m.no];if(!p)return;delete bek[m.no];var b=m.b||{};"
    "if(b.hata!==undefined)return p.red(new TypeError(b.hata));var t=s.slice(i+1);"
    "p.coz({ok:b.durum>=200&&b.durum<300,status:b.durum,"
    "headers:{get:function(a){return String(a).toLowerCase()==='zn-surum'?b.surum:null;}},"
    "text:function(){return Promise.resolve(t);},"
    "json:function(){return Promise.resolve().then(function(){return J.parse(t);});}});});"
    "window.znGovdeIste=function(adres,s){s=s||{};var y=String(s.method||'GET').toUpperCase(),v=s.body;"
    "if(v!==undefined&&v!==null&&typeof v!=='string')return Promise.reject(new TypeError('the body must be a text'));"
    "return new Promise(function(coz,red){var no=++n;bek[no]={coz:coz,red:red};"
    "g.call(d,new "
    "O('zenira-govde-istegi',{detail:J.stringify({no:no,adres:String(adres),yontem:y})+'\\n'+(v||'')}));});};"
    "})();";

// A secret of 128 random bits as hexadecimal digits.
std::string gizli() {
  std::random_device r;
  static constexpr char onaltilik[] = "0123456789abcdef";
  std::string a;
  for (int i = 0; i < 4; ++i)
    for (uint32_t v = r(), j = 0; j < 8; ++j, v >>= 4) a += onaltilik[v & 15];
  return a;
}

// The body, read up to one byte past the limit; reading stops there, whatever the page sent.
platform::GovdeOkuma govdeOku(WebKitURISchemeRequest* istek, std::string& govde) {
  GInputStream* akis = webkit_uri_scheme_request_get_http_body(istek);
  if (!akis) return platform::GovdeOkuma::tamam;  // none
  char parca[1 << 16];
  platform::GovdeOkuma sonuc = platform::GovdeOkuma::tamam;
  for (;;) {
    GError* e = nullptr;
    gssize n = g_input_stream_read(akis, parca, sizeof parca, nullptr, &e);
    if (n < 0) {
      if (e) g_error_free(e);
      sonuc = platform::GovdeOkuma::kesildi;
      break;
    }
    if (n == 0) break;
    if (govde.size() + static_cast<size_t>(n) > platform::EN_BUYUK_GOVDE) {
      sonuc = platform::GovdeOkuma::fazla;
      break;
    }
    govde.append(parca, static_cast<size_t>(n));
  }
  g_object_unref(akis);
  if (sonuc != platform::GovdeOkuma::tamam) std::string().swap(govde);
  return sonuc;
}

}  // namespace

void GtkArka::govdeYoluAc() {
  if (!icerik_ || govdeAcik_) return;
  govdeAcik_ = true;
  kanit_ = gizli();
  betikEkle(icerik_, govdeDinleyicisi(kanit_, GOVDE_ADRESI).c_str(), KOPRU_DUNYASI);
  betikEkle(icerik_, GOVDE_ISTEGI, nullptr);
}

// A request of the page to the body address: handed to the host with what WebKit tells
// of it; its answer, given now or later, is the response, its body moved into the stream
// without a copy.
void GtkArka::govdeIstegi(WebKitURISchemeRequest* istek) {
  struct Olcum {
    gint64 bas = g_get_monotonic_time(), okuma = 0;
    size_t gelen = 0;
    std::string yontem;
  };
  auto olcum = std::make_shared<Olcum>();
  platform::GovdeIstegi i;
  const gchar* y = webkit_uri_scheme_request_get_http_method(istek);
  i.yontem = olcum->yontem = y ? y : "GET";
  const gchar* u = webkit_uri_scheme_request_get_uri(istek);
  i.adres = u ? u : "";
  std::string kanit, belge, gonderen;
  if (SoupMessageHeaders* b = webkit_uri_scheme_request_get_http_headers(istek)) {
    if (const char* k = soup_message_headers_get_one(b, "Origin")) i.koken = k;
    if (const char* k = soup_message_headers_get_one(b, "Zn-Kanit")) kanit = k;
    if (const char* k = soup_message_headers_get_one(b, "Zn-Belge")) belge = k;
    if (const char* k = soup_message_headers_get_one(b, "Referer")) gonderen = k;
  }
  // Made by the bridge world of the top document, which names that document itself.
  i.anaBelge = govdeAcik_ && !kanit.empty() && kanit == kanit_;
  i.belge = i.anaBelge ? belge : gonderen;
  if (i.anaBelge)
    i.govdeOku = [istek, olcum](std::string& govde) {
      const gint64 t = g_get_monotonic_time();
      auto s = govdeOku(istek, govde);
      olcum->okuma = g_get_monotonic_time() - t;
      olcum->gelen = govde.size();
      return s;
    };
  else
    i.govdeOku = [](std::string&) { return platform::GovdeOkuma::okunamaz; };
  g_object_ref(istek);
  auto yanitla = [istek, olcum](platform::GovdeYaniti c) {
    const gint64 t2 = g_get_monotonic_time();
    const size_t giden = c.govde.size();
    auto* govde = new std::string(std::move(c.govde));
    GBytes* veri = g_bytes_new_with_free_func(
        govde->data(), govde->size(), [](gpointer g) { delete static_cast<std::string*>(g); }, govde);
    GInputStream* akis = g_memory_input_stream_new_from_bytes(veri);
    WebKitURISchemeResponse* yanit = webkit_uri_scheme_response_new(akis, static_cast<gint64>(g_bytes_get_size(veri)));
    webkit_uri_scheme_response_set_status(yanit, static_cast<guint>(c.durum), nullptr);
    webkit_uri_scheme_response_set_content_type(yanit, c.tur.c_str());
    SoupMessageHeaders* basliklar = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [ad, deger] : c.basliklar) soup_message_headers_append(basliklar, ad.c_str(), deger.c_str());
    webkit_uri_scheme_response_set_http_headers(yanit, basliklar);
    webkit_uri_scheme_request_finish_with_response(istek, yanit);
    g_object_unref(yanit);
    g_object_unref(akis);
    g_bytes_unref(veri);
    g_object_unref(istek);
    // For the body benchmark (bench/govde): this side's share of a request.
    if (std::getenv("ZENIRA_OLCUM"))
      std::fprintf(stderr, "zenira-olcum: govde %s %zu/%zu bytes: body read %.1f ms, host %.1f ms, handover %.1f ms\n",
                   olcum->yontem.c_str(), olcum->gelen, giden, olcum->okuma / 1e3,
                   (t2 - olcum->bas - olcum->okuma) / 1e3, (g_get_monotonic_time() - t2) / 1e3);
  };
  if (olaylarAcik_ && olaylar_)
    olaylar_->GovdeIstendi(i, std::move(yanitla));
  else
    yanitla({});
}

// ---- The web-process extension ----

namespace {

namespace il = ileti;

// A text in a sealed memory file: its descriptor, or -1.
int bellekDosyasi(const std::string& metin) {
  int fd = memfd_create("zenira-yanit", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  for (size_t yazilan = 0; yazilan < metin.size();) {
    ssize_t n = write(fd, metin.data() + yazilan, metin.size() - yazilan);
    if (n <= 0) {
      close(fd);
      return -1;
    }
    yazilan += static_cast<size_t>(n);
  }
  fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  return fd;
}

// A body for a message: inside it ("ay"), or in a memory file added to `l` (`dosyada`).
GVariant* iletiGovdesi(const std::string& govde, GUnixFDList*& l, bool& dosyada) {
  dosyada = false;
  if (govde.size() > il::IC_SINIR) {
    int fd = bellekDosyasi(govde);
    if (fd >= 0) {
      l = g_unix_fd_list_new_from_array(&fd, 1);
      dosyada = true;
      return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, nullptr, 0, 1);
    }
  }
  return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, govde.data(), govde.size(), 1);
}

std::string surumBasligi(const platform::GovdeYaniti& y) {
  for (const auto& [ad, deger] : y.basliklar)
    if (g_ascii_strcasecmp(ad.c_str(), "Zn-Surum") == 0) return deger;
  return "";
}

// The body the extension sent, read from its memory file up to one byte past the limit.
platform::GovdeOkuma dosyadanOku(int fd, std::string& govde) {
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0)
    govde.reserve(std::min<size_t>(static_cast<size_t>(st.st_size), platform::EN_BUYUK_GOVDE + 1));
  char parca[1 << 16];
  for (off_t konum = 0;;) {
    ssize_t n = pread(fd, parca, sizeof parca, konum);
    if (n < 0) {
      std::string().swap(govde);
      return platform::GovdeOkuma::kesildi;
    }
    if (n == 0) return platform::GovdeOkuma::tamam;
    if (govde.size() + static_cast<size_t>(n) > platform::EN_BUYUK_GOVDE) {
      std::string().swap(govde);
      return platform::GovdeOkuma::fazla;
    }
    govde.append(parca, static_cast<size_t>(n));
    konum += n;
  }
}

}  // namespace

// A new web process: a window that takes bodies gets the extension, no other.
void GtkArka::uzantilariHazirla(WebKitWebContext* baglam, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  s->uzantiVar_ = false;
  if (!s->govdeAcik_) return;
  std::string k = s->uzantiKlasoru();
  if (k.empty()) return;  // the bridge world's road stays
  webkit_web_context_set_web_extensions_directory(baglam, k.c_str());
  s->uzantiVar_ = true;
}

// A request of the top document through the extension: handed to the host as the engine
// names it (the asking document, the top one), the body read from its memory file only
// once the host has allowed it; the answer goes back as the reply.
gboolean GtkArka::uzantiIletisi(WebKitWebView*, WebKitUserMessage* m, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  if (g_strcmp0(webkit_user_message_get_name(m), il::GOVDE) != 0) return FALSE;
  GVariant* p = webkit_user_message_get_parameters(m);
  g_object_ref(m);
  struct Olcum {
    gint64 bas = g_get_monotonic_time(), okuma = 0;
    size_t gelen = 0;
    std::string yontem;
  };
  auto olcum = std::make_shared<Olcum>();
  auto yanitla = [m, olcum](platform::GovdeYaniti y) {
    const gint64 t2 = g_get_monotonic_time();
    GUnixFDList* l = nullptr;
    bool dosyada = false;
    GVariant* govde = iletiGovdesi(y.govde, l, dosyada);
    GVariant* v = g_variant_new("(is@ayb)", static_cast<gint32>(y.durum), surumBasligi(y).c_str(), govde, dosyada);
    WebKitUserMessage* c =
        l ? webkit_user_message_new_with_fd_list(il::GOVDE, v, l) : webkit_user_message_new(il::GOVDE, v);
    if (l) g_object_unref(l);
    webkit_user_message_send_reply(m, c);
    g_object_unref(m);
    if (std::getenv("ZENIRA_OLCUM"))
      std::fprintf(stderr, "zenira-olcum: uzanti %s %zu/%zu bytes: body read %.1f ms, host %.1f ms, handover %.1f ms\n",
                   olcum->yontem.c_str(), olcum->gelen, y.govde.size(), olcum->okuma / 1e3,
                   (t2 - olcum->bas - olcum->okuma) / 1e3, (g_get_monotonic_time() - t2) / 1e3);
  };
  if (!p || !g_variant_is_of_type(p, G_VARIANT_TYPE(il::GOVDE_ISTEK_TURU)) || !s->olaylarAcik_ || !s->olaylar_) {
    platform::GovdeYaniti y;
    y.durum = 400;
    y.govde = "bad request";
    yanitla(std::move(y));
    return TRUE;
  }
  const char *yontem = "", *adres = "", *belge = "";
  gboolean govdeVar = FALSE;
  guint64 govdeBoyu = 0;
  g_variant_get(p, "(&s&s&sbt)", &yontem, &adres, &belge, &govdeVar, &govdeBoyu);
  platform::GovdeIstegi i;
  i.yontem = olcum->yontem = yontem;
  i.adres = adres;
  // Sent only from the top document, which the extension names as the engine knows it.
  i.belge = belge;
  i.anaBelge = true;
  int fd = -1;
  if (GUnixFDList* l = webkit_user_message_get_fd_list(m); l && g_unix_fd_list_get_length(l) > 0)
    fd = g_unix_fd_list_get(l, 0, nullptr);
  if (govdeVar) {
    i.govdeBoyu = govdeBoyu;
    i.govdeOku = [fd, olcum](std::string& g) {
      if (fd < 0) return platform::GovdeOkuma::kesildi;
      const gint64 t = g_get_monotonic_time();
      auto r = dosyadanOku(fd, g);
      olcum->okuma = g_get_monotonic_time() - t;
      olcum->gelen = g.size();
      return r;
    };
  }
  s->olaylar_->GovdeIstendi(i, std::move(yanitla));
  if (fd >= 0) close(fd);  // its reader lived no longer than the call
  return TRUE;
}

void GtkArka::govdeOnceden(const std::string& taban, std::vector<std::string> ilk, std::vector<std::string> sonra) {
  oncedenTaban_ = taban;
  oncedenIlk_ = std::move(ilk);
  oncedenSonra_ = std::move(sonra);
}

// The answers given ahead: each asked of the host as the page text's document would ask
// it, and sent to the page for that document, when the host answers.
void GtkArka::oncedenSor(const std::vector<std::string>& yollar) {
  if (!olaylarAcik_ || !olaylar_ || !tarayici_) return;
  for (const auto& yol : yollar) {
    platform::GovdeIstegi i;
    i.yontem = "GET";
    i.adres = oncedenTaban_ + yol;
    i.belge = YEREL_ADRES;
    i.anaBelge = true;
    WebKitWebView* v = tarayici_;
    g_object_ref(v);
    olaylar_->GovdeIstendi(i, [v, yol](platform::GovdeYaniti y) {
      GUnixFDList* l = nullptr;
      bool dosyada = false;
      GVariant* govde = iletiGovdesi(y.govde, l, dosyada);
      GVariant* p = g_variant_new("(sis@ayb)", yol.c_str(), static_cast<gint32>(y.durum), surumBasligi(y).c_str(),
                                  govde, dosyada);
      WebKitUserMessage* m =
          l ? webkit_user_message_new_with_fd_list(il::ONCEDEN, p, l) : webkit_user_message_new(il::ONCEDEN, p);
      if (l) g_object_unref(l);
      webkit_web_view_send_message_to_page(v, m, nullptr, nullptr, nullptr);
      g_object_unref(v);
    });
  }
}

void GtkArka::yerelIstek(WebKitURISchemeRequest* istek, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  std::string yol = webkit_uri_scheme_request_get_path(istek) ? webkit_uri_scheme_request_get_path(istek) : "";
  const gchar* adres = webkit_uri_scheme_request_get_uri(istek);
  if (adres && std::string_view(adres).starts_with(GOVDE_ADRESI)) {
    s->govdeIstegi(istek);
    return;
  }
  if (yol != "/" && yol != "") {
    GError* e = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", yol.c_str());
    webkit_uri_scheme_request_finish_error(istek, e);
    g_error_free(e);
    return;
  }
  // The answers given ahead travel on the page's own channel, as the page text does: the
  // small ones before it, so the document has them when its scripts run; the rest after.
  const bool onceden = s->uzantiVar_ && s->tarayici_ && (!s->oncedenIlk_.empty() || !s->oncedenSonra_.empty());
  if (onceden) {
    webkit_web_view_send_message_to_page(
        s->tarayici_,
        webkit_user_message_new(il::ONCEDEN_BAS,
                                g_variant_new(il::ONCEDEN_BAS_TURU, YEREL_ADRES, s->oncedenTaban_.c_str())),
        nullptr, nullptr, nullptr);
    s->oncedenSor(s->oncedenIlk_);
  }
  GBytes* b = g_bytes_new(s->yerelHtml_.data(), s->yerelHtml_.size());
  GInputStream* akis = g_memory_input_stream_new_from_bytes(b);
  webkit_uri_scheme_request_finish(istek, akis, static_cast<gint64>(s->yerelHtml_.size()), "text/html; charset=utf-8");
  g_object_unref(akis);
  g_bytes_unref(b);
  if (onceden && !s->oncedenSonra_.empty())
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer self) -> gboolean {
          auto* s = static_cast<GtkArka*>(self);
          s->oncedenSor(s->oncedenSonra_);
          return G_SOURCE_REMOVE;
        },
        s, nullptr);
}

void GtkArka::AddScriptToExecuteOnDocumentCreated(const char16_t* betik) {
  if (!icerik_) return;
  std::string b = u8(betik);
  WebKitUserScript* k = webkit_user_script_new(b.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(icerik_, k);
  webkit_user_script_unref(k);
}

void GtkArka::ExecuteScript(const char16_t* betik) {
  if (!tarayici_) return;
  std::string b = u8(betik);
  webkit_web_view_evaluate_javascript(tarayici_, b.c_str(), static_cast<gssize>(b.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

// The browser fills the window as its only child; GTK keeps it at the window's size.
void GtkArka::PutBounds(const RECT&) {}

void GtkArka::MoveFocus() {
  if (tarayici_) gtk_widget_grab_focus(GTK_WIDGET(tarayici_));
}

void GtkArka::NotifyParentWindowPositionChanged() {}

void GtkArka::betikMesaji(WebKitUserContentManager*, WebKitJavascriptResult* sonuc, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  if (!s->olaylarAcik_ || !s->olaylar_) return;
  JSCValue* v = webkit_javascript_result_get_js_value(sonuc);
  if (!jsc_value_is_object(v)) return;
  auto alan = [v](const char* ad) -> std::optional<std::string> {
    JSCValue* d = jsc_value_object_get_property(v, ad);
    std::optional<std::string> o;
    if (d && jsc_value_is_string(d)) {
      gchar* t = jsc_value_to_string(d);
      o = t ? t : "";
      g_free(t);
    }
    if (d) g_object_unref(d);
    return o;
  };
  auto metin = alan("metin"), kaynak = alan("kaynak");
  if (metin && kaynak) s->olaylar_->MessageReceived(*metin, *kaynak);
}

gboolean GtkArka::izinIstegi(WebKitWebView*, WebKitPermissionRequest* istek, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  if (!s->olaylarAcik_ || !s->olaylar_) return FALSE;
  // WebView2's permission kinds.
  int tur = 0;
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(istek))
    tur = 6;
  else if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(istek))
    tur = webkit_user_media_permission_is_for_video_device(WEBKIT_USER_MEDIA_PERMISSION_REQUEST(istek)) ? 2 : 1;
  else if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(istek))
    tur = 3;
  else if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(istek))
    tur = 4;
  // WebKit does not tell which frame asks; the top document is the one the user sees.
  if (s->olaylar_->PermissionRequested(tur, s->ustBelge_) != 1) return FALSE;  // the engine's own course
  webkit_permission_request_allow(istek);
  return TRUE;
}

namespace {

// The engine's reason as WebView2 would give its kind. WebKit hands GLib's own errors on
// with their domains: the resolver's, TLS's, and the input and output ones of a socket.
int webHataDurumu(const GError* e) {
  if (!e) return platform::WEB_ERROR_STATUS_UNKNOWN;
  if (e->domain == G_RESOLVER_ERROR) return platform::WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED;
  if (e->domain == G_TLS_ERROR) return platform::WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID;
  if (e->domain == G_IO_ERROR) {
    switch (e->code) {
      case G_IO_ERROR_TIMED_OUT:
        return platform::WEB_ERROR_STATUS_TIMEOUT;
      case G_IO_ERROR_CONNECTION_REFUSED:
        return platform::WEB_ERROR_STATUS_CANNOT_CONNECT;
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_NETWORK_UNREACHABLE:
        return platform::WEB_ERROR_STATUS_SERVER_UNREACHABLE;
      case G_IO_ERROR_CONNECTION_CLOSED:
        return platform::WEB_ERROR_STATUS_CONNECTION_RESET;
      default:
        break;
    }
  }
  return platform::WEB_ERROR_STATUS_UNKNOWN;
}

}  // namespace

// A load the user or the page stopped, or one handed to a download, shows nothing, as
// the engine's own handler has it. Any other failure shows the host's page in the
// engine's place, at the failed address, so a reload tries it again. Without one, the
// engine's page, dark text with no background of its own, gets white behind it (on
// the brand's dark background it could not be read), and the next page the brand
// background again.
gboolean GtkArka::yuklemeBasarisiz(WebKitWebView* v, WebKitLoadEvent, gchar* adres, GError* e, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  if (g_error_matches(e, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(e, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
      g_error_matches(e, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD))
    return FALSE;
  std::string sayfa;
  if (s->olaylarAcik_ && s->olaylar_)
    sayfa = s->olaylar_->NavigationFailed(adres ? adres : "", webHataDurumu(e), e ? e->message : "");
  if (!sayfa.empty()) {
    webkit_web_view_load_alternate_html(v, sayfa.c_str(), adres, adres);
    return TRUE;
  }
  s->hataSayfasi_ = true;
  GdkRGBA beyaz{1, 1, 1, 1};
  webkit_web_view_set_background_color(v, &beyaz);
  return FALSE;  // the engine shows its error page
}

namespace {

// One script dialog on the screen: the engine's request, kept until it is answered.
struct AcikDiyalog {
  WebKitScriptDialog* istek;
  GtkWidget* giris = nullptr;  // a prompt's text field
  bool yanitlandi = false;
};

void diyalogYaniti(GtkDialog* d, gint yanit, gpointer veri) {
  auto* a = static_cast<AcikDiyalog*>(veri);
  if (a->yanitlandi) return;
  a->yanitlandi = true;
  bool tamam = yanit == GTK_RESPONSE_OK;
  switch (webkit_script_dialog_get_dialog_type(a->istek)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(a->istek, tamam);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      // Without a text set the page's prompt answers null, as a cancel does.
      if (tamam) webkit_script_dialog_prompt_set_text(a->istek, gtk_entry_get_text(GTK_ENTRY(a->giris)));
      break;
    default:
      break;
  }
  webkit_script_dialog_close(a->istek);
  gtk_widget_destroy(GTK_WIDGET(d));
}

}  // namespace

// Shown by the host's look, beside the page rather than inside a loop of its own: the
// window keeps serving its queue while the dialog waits for the user.
gboolean GtkArka::betikDiyalogu(WebKitWebView*, WebKitScriptDialog* d, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  if (!s->olaylarAcik_ || !s->olaylar_) return FALSE;
  platform::BetikDiyalogu istek;
  switch (webkit_script_dialog_get_dialog_type(d)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      istek.tur = platform::SCRIPT_DIALOG_KIND_ALERT;
      break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      istek.tur = platform::SCRIPT_DIALOG_KIND_CONFIRM;
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      istek.tur = platform::SCRIPT_DIALOG_KIND_PROMPT;
      istek.varsayilan = webkit_script_dialog_prompt_get_default_text(d);
      break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      istek.tur = platform::SCRIPT_DIALOG_KIND_BEFOREUNLOAD;
      break;
    default:
      return FALSE;
  }
  istek.metin = webkit_script_dialog_get_message(d);
  auto g = s->olaylar_->ScriptDialogOpening(istek);
  if (!g) return FALSE;

  bool soru = !g->iptal.empty();
  GtkWidget* kutu =
      gtk_message_dialog_new(GTK_WINDOW(s->pencere_), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             soru ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO, GTK_BUTTONS_NONE, "%s", g->metin.c_str());
  gtk_window_set_title(GTK_WINDOW(kutu), g->baslik.c_str());
  // GTK 3 no longer draws the type's icon by itself.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* simge =
      gtk_image_new_from_icon_name(soru ? "dialog-question" : "dialog-information", GTK_ICON_SIZE_DIALOG);
  gtk_widget_show(simge);
  gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(kutu), simge);
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (soru) gtk_dialog_add_button(GTK_DIALOG(kutu), g->iptal.c_str(), GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(kutu), g->tamam.c_str(), GTK_RESPONSE_OK);
  int varsayilan = g->tamamVarsayilan || !soru ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL;
  gtk_dialog_set_default_response(GTK_DIALOG(kutu), varsayilan);

  auto* a = new AcikDiyalog{webkit_script_dialog_ref(d)};
  if (istek.tur == platform::SCRIPT_DIALOG_KIND_PROMPT) {
    a->giris = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(a->giris), istek.varsayilan.c_str());
    // Enter in the text field gives the text; anywhere else it takes the default button.
    g_signal_connect_swapped(a->giris, "activate",
                             G_CALLBACK(+[](GtkDialog* k) { gtk_dialog_response(k, GTK_RESPONSE_OK); }), kutu);
    gtk_box_pack_end(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(kutu))), a->giris, FALSE, FALSE, 0);
  }
  g_signal_connect(kutu, "response", G_CALLBACK(diyalogYaniti), a);
  // Closed any other way (the window going, Escape): answered as the safe choice.
  g_signal_connect(kutu, "destroy", G_CALLBACK(+[](GtkWidget* k, gpointer veri) {
                     auto* a = static_cast<AcikDiyalog*>(veri);
                     if (!a->yanitlandi) {
                       a->yanitlandi = true;
                       webkit_script_dialog_close(a->istek);
                     }
                     webkit_script_dialog_unref(a->istek);
                     delete a;
                     (void)k;
                   }),
                   a);
  gtk_window_set_position(GTK_WINDOW(kutu), GTK_WIN_POS_CENTER_ON_PARENT);
  gtk_widget_show_all(kutu);
  gtk_widget_grab_focus(a->giris ? a->giris : gtk_dialog_get_widget_for_response(GTK_DIALOG(kutu), varsayilan));
  return TRUE;
}

void GtkArka::yuklemeDegisti(WebKitWebView* v, WebKitLoadEvent olay, gpointer self) {
  auto* s = static_cast<GtkArka*>(self);
  if (olay == WEBKIT_LOAD_COMMITTED) {
    const gchar* u = webkit_web_view_get_uri(v);
    s->ustBelge_ = u ? u : "";
  }
  if (olay != WEBKIT_LOAD_STARTED) return;
  s->raporlar_.sifirla();  // a report never outlives its document
  if (s->hataSayfasi_) {   // the error page's own load
    s->hataSayfasi_ = false;
    return;
  }
  GdkRGBA r = arkaPlanRengi(std::getenv("WEBVIEW2_DEFAULT_BACKGROUND_COLOR"));
  webkit_web_view_set_background_color(v, &r);
}

gboolean GtkArka::baglamMenusu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer self) {
  return static_cast<GtkArka*>(self)->baglamMenusuAcik_ ? FALSE : TRUE;
}

}  // namespace gtkarka
