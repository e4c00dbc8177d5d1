// The local programs' documents outside the engine's transfer: a WebKitGTK web-process
// extension of our own, loaded only into the web process of a window that takes
// documents (the GTK backend sets its folder only then). It gives the window's top
// document window.znGovdeIste, the body road's call, and carries each request to the
// host as a user message, the body as a memory file of UTF-8 bytes, and the answer
// back as a text: no 8 KB reads of a scheme stream, no blob, no script text. The host
// decides every request as it decides one to the body address (the document that asks
// is named, never assumed); this side adds no rule of its own but one: the answers the
// host gave ahead for the window's page text go only to the top document at that
// address, once each.
//
// Texts are converted on a thread of the extension's own (UTF-8 to the engine's string
// and back), so the page's thread only makes the value; the answers given ahead are
// converted while the page still loads.
#include <JavaScriptCore/JavaScript.h>
#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/gtk/uzanti_iletileri.h"
#include "temel/utf.h"

namespace {

namespace il = gtkarka::ileti;

constexpr size_t EN_BUYUK = 41943040;  // the largest body the host reads, in bytes
constexpr size_t EN_UZUN_ADRES = 8192;

// The figures of a large read's way through here, on standard error (ZENIRA_OLCUM).
bool olcum() {
  static const bool var = std::getenv("ZENIRA_OLCUM") != nullptr;
  return var;
}

// ---- bytes and texts ----

// A body's bytes as they came: a copy out of the message, or a mapping of its memory file.
using Baytlar = std::shared_ptr<GBytes>;
Baytlar baytlar(GBytes* b) { return Baytlar(b, g_bytes_unref); }

Baytlar dosyadanBaytlar(int fd) {
  struct stat s;
  if (fstat(fd, &s) != 0 || s.st_size < 0 || static_cast<size_t>(s.st_size) > EN_BUYUK) return nullptr;
  size_t n = static_cast<size_t>(s.st_size);
  if (n == 0) return baytlar(g_bytes_new(nullptr, 0));
  void* p = mmap(nullptr, n, PROT_READ, MAP_PRIVATE, fd, 0);
  if (p == MAP_FAILED) return nullptr;
  struct Harita {
    void* p;
    size_t n;
  };
  auto* h = new Harita{p, n};
  return baytlar(g_bytes_new_with_free_func(
      p, n,
      [](gpointer v) {
        auto* h = static_cast<Harita*>(v);
        munmap(h->p, h->n);
        delete h;
      },
      h));
}

// A body of a message: inside it, or its memory file.
Baytlar iletiGovdesi(GVariant* ic, bool dosyada, WebKitUserMessage* m) {
  if (!dosyada) {
    gsize n = 0;
    const void* p = g_variant_get_fixed_array(ic, &n, 1);
    return baytlar(g_bytes_new(p, n));
  }
  GUnixFDList* l = webkit_user_message_get_fd_list(m);
  if (!l || g_unix_fd_list_get_length(l) < 1) return nullptr;
  int fd = g_unix_fd_list_get(l, 0, nullptr);
  if (fd < 0) return nullptr;
  Baytlar b = dosyadanBaytlar(fd);
  close(fd);
  return b;
}

// The conversions' one thread, started at the first: however many requests a page makes
// at once, they wait their turn here, and none can fail for want of a thread.
class Isci {
 public:
  void ekle(std::function<void()> is) {
    std::lock_guard<std::mutex> k(m_);
    isler_.push_back(std::move(is));
    if (!basladi_) {
      basladi_ = true;
      std::thread([this] { calis(); }).detach();
    }
    cv_.notify_one();
  }

 private:
  void calis() {
    for (;;) {
      std::function<void()> is;
      {
        std::unique_lock<std::mutex> k(m_);
        cv_.wait(k, [this] { return !isler_.empty(); });
        is = std::move(isler_.front());
        isler_.pop_front();
      }
      is();
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> isler_;
  bool basladi_ = false;
};
Isci& isci() {
  static Isci* i = new Isci;  // never destroyed: its thread outlives every static
  return *i;
}

// The buffer of the last large conversion, kept for the next: a fresh one of many
// megabytes costs more in page faults than the conversion itself.
struct Havuz {
  std::mutex m;
  std::unique_ptr<char16_t[]> tampon;
  size_t boy = 0;
  std::unique_ptr<char16_t[]> al(size_t n, size_t& kapasite) {
    std::lock_guard<std::mutex> k(m);
    if (tampon && boy >= n) {
      kapasite = boy;
      return std::move(tampon);
    }
    kapasite = n;
    return std::unique_ptr<char16_t[]>(new char16_t[n ? n : 1]);
  }
  void birak(std::unique_ptr<char16_t[]> t, size_t n) {
    std::lock_guard<std::mutex> k(m);
    if (!tampon || n > boy) {
      tampon = std::move(t);
      boy = n;
    }
  }
};
Havuz& havuz() {
  static Havuz h;
  return h;
}

// A UTF-8 text turned into UTF-16 on a thread of its own; waited for where needed.
// The engine's string is made on that thread too (it belongs to no context until it is
// made a value): the page's thread is left only the copy the engine takes of it then.
struct Donusum {
  std::mutex m;
  std::condition_variable cv;
  bool bitti = false;
  JSStringRef metin = nullptr;
  size_t n = 0;
  gint64 sure = 0;  // of the conversion, in microseconds
  ~Donusum() {
    if (metin) JSStringRelease(metin);
  }

  static std::shared_ptr<Donusum> baslat(Baytlar kaynak) {
    auto d = std::make_shared<Donusum>();
    gsize boy = 0;
    const auto* p = static_cast<const unsigned char*>(g_bytes_get_data(kaynak.get(), &boy));
    auto cevir = [d, kaynak, p, boy] {
      const gint64 t = g_get_monotonic_time();
      size_t kapasite = 0;
      std::unique_ptr<char16_t[]> b =
          boy > il::IC_SINIR ? havuz().al(boy, kapasite) : std::unique_ptr<char16_t[]>(new char16_t[boy ? boy : 1]);
      size_t n = utf::sekizdenOnAltiya(p, boy, b.get());
      JSStringRef s = JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(b.get()), n);
      if (kapasite) havuz().birak(std::move(b), kapasite);
      std::lock_guard<std::mutex> k(d->m);
      d->metin = s;
      d->n = n;
      d->sure = g_get_monotonic_time() - t;
      d->bitti = true;
      d->cv.notify_all();
    };
    if (boy <= il::IC_SINIR)
      cevir();
    else
      isci().ekle(cevir);
    return d;
  }
  void bekle() {
    std::unique_lock<std::mutex> k(m);
    cv.wait(k, [this] { return bitti; });
  }
  JSValueRef deger(JSContextRef c) {
    bekle();
    return JSValueMakeString(c, metin);
  }
};

JSValueRef metinDegeri(JSContextRef c, const char* s) {
  JSStringRef j = JSStringCreateWithUTF8CString(s);
  JSValueRef v = JSValueMakeString(c, j);
  JSStringRelease(j);
  return v;
}

// A JS value as UTF-8, at most `enCok` characters; nothing when it is not a text.
bool kisaMetin(JSContextRef c, JSValueRef v, size_t enCok, std::string& o) {
  if (!JSValueIsString(c, v)) return false;
  JSStringRef s = JSValueToStringCopy(c, v, nullptr);
  if (!s) return false;
  size_t n = JSStringGetLength(s);
  bool tamam = n <= enCok;
  if (tamam) {
    o.resize(JSStringGetMaximumUTF8CStringSize(s));
    o.resize(JSStringGetUTF8CString(s, o.data(), o.size()) - 1);
  }
  JSStringRelease(s);
  return tamam;
}

// ---- answers given ahead ----

struct Yanit {
  int durum = 0;
  std::string surum;
  std::shared_ptr<Donusum> metin;
};

struct OncedenKumesi {
  std::string belge, taban;
  std::map<std::string, Yanit> yanitlar;  // by the address after `taban`
};

// ---- the top document and its page ----

struct Sayfa;

// What a function given to the page knows of where it was given.
struct Bag {
  guint64 sayfa;
  uint64_t kusak;
};

struct Sayfa {
  WebKitWebPage* sayfa = nullptr;
  // The top document now shown: its context and the page-side function that settles its
  // requests. A reply for an earlier document finds another generation and is dropped.
  uint64_t kusak = 0;
  // That document's address as it was made: its requests name it, not the page's address
  // now, which already is the next one's while that one loads.
  std::string adres;
  JSGlobalContextRef baglam = nullptr;
  JSObjectRef cevap = nullptr;
  std::shared_ptr<OncedenKumesi> onceden;   // given to this document
  std::shared_ptr<OncedenKumesi> bekleyen;  // for the next top document at its address

  void birak() {
    if (baglam) {
      if (cevap) JSValueUnprotect(baglam, cevap);
      JSGlobalContextRelease(baglam);
    }
    baglam = nullptr;
    cevap = nullptr;
    adres.clear();
    onceden.reset();
  }
};

std::map<guint64, Sayfa>& sayfalar() {
  static std::map<guint64, Sayfa> s;
  return s;
}

Sayfa* sayfaBul(guint64 id, uint64_t kusak) {
  auto it = sayfalar().find(id);
  if (it == sayfalar().end() || it->second.kusak != kusak || !it->second.baglam) return nullptr;
  return &it->second;
}

// Settles a request of the document: an answer (status, version, text) or an error.
void cevapla(Sayfa& s, double no, int durum, const std::string& surum, JSValueRef metin, const char* hata) {
  JSContextRef c = s.baglam;
  JSValueRef a[5] = {JSValueMakeNumber(c, no), JSValueMakeNumber(c, durum), metinDegeri(c, surum.c_str()),
                     metin ? metin : JSValueMakeUndefined(c), hata ? metinDegeri(c, hata) : JSValueMakeUndefined(c)};
  JSObjectCallAsFunction(c, s.cevap, nullptr, 5, a, nullptr);
}

// An answer whose text is still being converted: settled once it is.
void donusunce(guint64 id, uint64_t kusak, double no, int durum, std::string surum, std::shared_ptr<Donusum> d,
               gint64 bas = 0, gint64 geldi = 0) {
  struct Is {
    guint64 id;
    uint64_t kusak;
    double no;
    int durum;
    std::string surum;
    std::shared_ptr<Donusum> d;
    gint64 bas, geldi;
  };
  auto* is = new Is{id, kusak, no, durum, std::move(surum), std::move(d), bas, geldi};
  auto yap = [](gpointer v) -> gboolean {
    std::unique_ptr<Is> is(static_cast<Is*>(v));
    Sayfa* s = sayfaBul(is->id, is->kusak);
    if (!s) return G_SOURCE_REMOVE;
    const gint64 t = g_get_monotonic_time();
    JSValueRef m = is->d->deger(s->baglam);
    const gint64 t2 = g_get_monotonic_time();
    cevapla(*s, is->no, is->durum, is->surum, m, nullptr);
    if (olcum() && is->bas && is->d->n > il::IC_SINIR)
      std::fprintf(
          stderr,
          "zenira-olcum: uzanti sayfa %zu units: to the host and back %.1f ms, converted %.1f ms, waited for the "
          "page %.1f ms, string %.1f ms, settled %.1f ms\n",
          is->d->n, (is->geldi - is->bas) / 1e3, is->d->sure / 1e3, (t - is->geldi - is->d->sure) / 1e3, (t2 - t) / 1e3,
          (g_get_monotonic_time() - t2) / 1e3);
    return G_SOURCE_REMOVE;
  };
  bool bitti;
  {
    std::lock_guard<std::mutex> k(is->d->m);
    bitti = is->d->bitti;
  }
  if (bitti) {
    yap(is);
    return;
  }
  // Told on the page's thread once the conversion is done (queued after it, so never
  // waiting on the worker for long).
  isci().ekle([is, yap] {
    is->d->bekle();
    g_idle_add_full(G_PRIORITY_DEFAULT, yap, is, nullptr);
  });
}

// ---- a request of the document ----

struct Istek {
  guint64 sayfa;
  uint64_t kusak;
  double no;
  gint64 bas = g_get_monotonic_time();
};

void yanitGeldi(GObject* kaynak, GAsyncResult* sonuc, gpointer v) {
  std::unique_ptr<Istek> is(static_cast<Istek*>(v));
  GError* e = nullptr;
  WebKitUserMessage* y = webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(kaynak), sonuc, &e);
  Sayfa* s = sayfaBul(is->sayfa, is->kusak);
  if (!y) {
    if (s) cevapla(*s, is->no, 0, "", nullptr, e ? e->message : "no answer");
    if (e) g_error_free(e);
    return;
  }
  GVariant* p = webkit_user_message_get_parameters(y);
  if (s && p && g_variant_is_of_type(p, G_VARIANT_TYPE(il::GOVDE_YANIT_TURU))) {
    gint32 durum = 0;
    const char* surum = "";
    GVariant* ic = nullptr;
    gboolean dosyada = FALSE;
    g_variant_get(p, "(i&s@ayb)", &durum, &surum, &ic, &dosyada);
    Baytlar b = iletiGovdesi(ic, dosyada, y);
    g_variant_unref(ic);
    if (b)
      donusunce(is->sayfa, is->kusak, is->no, durum, surum, Donusum::baslat(std::move(b)), is->bas,
                g_get_monotonic_time());
    else
      cevapla(*s, is->no, 0, "", nullptr, "the answer did not arrive whole");
  } else if (s) {
    cevapla(*s, is->no, 0, "", nullptr, "an answer of another kind");
  }
  g_object_unref(y);
}

void gonderIleti(guint64 id, uint64_t kusak, double no, const std::string& yontem, const std::string& adres,
                 bool govdeVar, uint64_t govdeBoyu, int fd) {
  auto it = sayfalar().find(id);
  if (it == sayfalar().end() || it->second.kusak != kusak || it->second.adres.empty()) {
    if (fd >= 0) close(fd);
    return;
  }
  WebKitWebPage* sayfa = it->second.sayfa;
  const char* belge = it->second.adres.c_str();
  GUnixFDList* l = nullptr;
  if (fd >= 0) {
    l = g_unix_fd_list_new_from_array(&fd, 1);  // takes the descriptor
  }
  GVariant* p = g_variant_new(il::GOVDE_ISTEK_TURU, yontem.c_str(), adres.c_str(), belge ? belge : "", govdeVar,
                              static_cast<guint64>(govdeBoyu));
  WebKitUserMessage* m =
      l ? webkit_user_message_new_with_fd_list(il::GOVDE, p, l) : webkit_user_message_new(il::GOVDE, p);
  if (l) g_object_unref(l);
  webkit_web_page_send_message_to_view(sayfa, m, nullptr, yanitGeldi, new Istek{id, kusak, no});
}

// The body as UTF-8 in a sealed memory file: its descriptor, or -1 (and its length past
// the limit in `boy`, which the host then refuses as it refuses any such body).
int govdeDosyasi(const char16_t* p, size_t n, uint64_t& boy) {
  boy = utf::sekizBoyu(p, n);
  if (boy > EN_BUYUK) return -1;
  int fd = memfd_create("zenira-govde", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  if (boy && ftruncate(fd, static_cast<off_t>(boy)) != 0) {
    close(fd);
    return -1;
  }
  if (boy) {
    void* h = mmap(nullptr, boy, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (h == MAP_FAILED) {
      close(fd);
      return -1;
    }
    utf::onAltidanSekize(p, n, static_cast<unsigned char*>(h));
    munmap(h, boy);
  }
  fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  return fd;
}

JSValueRef hataAt(JSContextRef c, JSValueRef* istisna, const char* neden) {
  if (istisna) {
    JSValueRef a = metinDegeri(c, neden);
    *istisna = JSObjectMakeError(c, 1, &a, nullptr);
  }
  return JSValueMakeUndefined(c);
}

// gonder(no, adres, yontem, govde): the page-side call's way to the host.
JSValueRef gonder(JSContextRef c, JSObjectRef f, JSObjectRef, size_t n, const JSValueRef a[], JSValueRef* istisna) {
  auto* bag = static_cast<Bag*>(JSObjectGetPrivate(f));
  if (!bag || n < 4 || !JSValueIsNumber(c, a[0])) return hataAt(c, istisna, "bad call");
  double no = JSValueToNumber(c, a[0], nullptr);
  std::string adres, yontem;
  if (!kisaMetin(c, a[1], EN_UZUN_ADRES, adres)) return hataAt(c, istisna, "the address is not a text of its length");
  if (!kisaMetin(c, a[2], 8, yontem) || (yontem != "GET" && yontem != "POST"))
    return hataAt(c, istisna, "only GET and POST");
  if (JSValueIsNull(c, a[3]) || JSValueIsUndefined(c, a[3])) {
    // A request given ahead, asked for the first time: answered with what the host gave.
    auto it = sayfalar().find(bag->sayfa);
    if (yontem == "GET" && it != sayfalar().end() && it->second.onceden) {
      auto& k = *it->second.onceden;
      if (adres.starts_with(k.taban)) {
        auto y = k.yanitlar.find(adres.substr(k.taban.size()));
        if (y != k.yanitlar.end()) {
          Yanit v = std::move(y->second);
          k.yanitlar.erase(y);
          donusunce(bag->sayfa, bag->kusak, no, v.durum, v.surum, v.metin);
          return JSValueMakeUndefined(c);
        }
      }
    }
    gonderIleti(bag->sayfa, bag->kusak, no, yontem, adres, false, 0, -1);
    return JSValueMakeUndefined(c);
  }
  if (!JSValueIsString(c, a[3])) return hataAt(c, istisna, "the body must be a text");
  JSStringRef s = JSValueToStringCopy(c, a[3], nullptr);
  if (!s) return hataAt(c, istisna, "the body must be a text");
  size_t uzunluk = JSStringGetLength(s);
  if (uzunluk > EN_BUYUK) {  // longer in UTF-8 still: the host refuses it by its length
    JSStringRelease(s);
    gonderIleti(bag->sayfa, bag->kusak, no, yontem, adres, true, uzunluk, -1);
    return JSValueMakeUndefined(c);
  }
  const auto* p = reinterpret_cast<const char16_t*>(JSStringGetCharactersPtr(s));
  if (uzunluk <= il::IC_SINIR) {
    uint64_t boy = 0;
    int fd = govdeDosyasi(p, uzunluk, boy);
    JSStringRelease(s);
    gonderIleti(bag->sayfa, bag->kusak, no, yontem, adres, true, boy, fd);
    return JSValueMakeUndefined(c);
  }
  // Converted on a thread of its own; the string stays ours until then, and is let go here.
  struct Is {
    Bag bag;
    double no;
    std::string yontem, adres;
    JSStringRef s;
    const char16_t* p;
    size_t n;
    uint64_t boy = 0;
    int fd = -1;
  };
  auto* is = new Is{*bag, no, yontem, adres, s, p, uzunluk};
  isci().ekle([is] {
    is->fd = govdeDosyasi(is->p, is->n, is->boy);
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer v) -> gboolean {
          std::unique_ptr<Is> is(static_cast<Is*>(v));
          JSStringRelease(is->s);
          gonderIleti(is->bag.sayfa, is->bag.kusak, is->no, is->yontem, is->adres, true, is->boy, is->fd);
          return G_SOURCE_REMOVE;
        },
        is, nullptr);
  });
  return JSValueMakeUndefined(c);
}

// onceden(yol): the text the host gave ahead for the address after the body address, or null.
JSValueRef oncedenAl(JSContextRef c, JSObjectRef f, JSObjectRef, size_t n, const JSValueRef a[], JSValueRef*) {
  auto* bag = static_cast<Bag*>(JSObjectGetPrivate(f));
  std::string yol;
  if (!bag || n < 1 || !kisaMetin(c, a[0], EN_UZUN_ADRES, yol)) return JSValueMakeNull(c);
  Sayfa* s = sayfaBul(bag->sayfa, bag->kusak);
  if (!s || !s->onceden) return JSValueMakeNull(c);
  auto y = s->onceden->yanitlar.find(yol);
  if (y == s->onceden->yanitlar.end() || y->second.durum != 200) return JSValueMakeNull(c);
  return y->second.metin->deger(c);
}

// A function of ours given to one document: it knows that document by its Bag.
JSClassRef islevSinifi(JSObjectCallAsFunctionCallback cagri) {
  JSClassDefinition d = kJSClassDefinitionEmpty;
  d.className = "znYerel";
  d.callAsFunction = cagri;
  d.finalize = [](JSObjectRef o) { delete static_cast<Bag*>(JSObjectGetPrivate(o)); };
  return JSClassCreate(&d);
}

// The page-side calls, over two functions of ours that page script reaches only through them.
constexpr const char* SAYFA_YUZU = R"((function(gonder,onceden){
var n=0,bek={},P=Promise,J=JSON,S=String;
function yanit(d,s,t){return{ok:d>=200&&d<300,status:d,headers:{get:function(a){return S(a).toLowerCase()==='zn-surum'?s:null;}},
text:function(){return P.resolve(t);},json:function(){return P.resolve().then(function(){return J.parse(t);});}};}
window.znGovdeIste=function(adres,s){s=s||{};var y=S(s.method||'GET').toUpperCase(),v=s.body;
if(v!==undefined&&v!==null&&typeof v!=='string')return P.reject(new TypeError('the body must be a text'));
return new P(function(coz,red){var no=++n;bek[no]={coz:coz,red:red};
try{gonder(no,S(adres),y,v===undefined?null:v);}catch(e){delete bek[no];red(e);}});};
window.znGovdeOnceden=function(yol){var t=onceden(S(yol));return typeof t==='string'?t:null;};
return function(no,d,s,t,h){var p=bek[no];if(!p)return;delete bek[no];
if(typeof h==='string')p.red(new TypeError(h));else p.coz(yanit(d,s,t));};}))";

void belgeTemizlendi(WebKitScriptWorld*, WebKitWebPage* sayfa, WebKitFrame* cerceve, gpointer) {
  if (!webkit_frame_is_main_frame(cerceve)) return;  // frames get nothing
  auto it = sayfalar().find(webkit_web_page_get_id(sayfa));
  if (it == sayfalar().end()) return;
  Sayfa& s = it->second;
  s.birak();
  ++s.kusak;
  const char* adres = webkit_frame_get_uri(cerceve);
  if (s.bekleyen && adres && s.bekleyen->belge == adres) s.onceden = std::move(s.bekleyen);
  if (adres) s.adres = adres;
  s.bekleyen.reset();
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  JSGlobalContextRef c = webkit_frame_get_javascript_global_context(cerceve);
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (!c) return;
  JSStringRef kaynak = JSStringCreateWithUTF8CString(SAYFA_YUZU);
  JSValueRef kurucu = JSEvaluateScript(c, kaynak, nullptr, nullptr, 1, nullptr);
  JSStringRelease(kaynak);
  if (!kurucu || !JSValueIsObject(c, kurucu)) return;
  static JSClassRef siniflar[2] = {islevSinifi(gonder), islevSinifi(oncedenAl)};
  JSObjectRef f[2];
  for (int i = 0; i < 2; ++i) f[i] = JSObjectMake(c, siniflar[i], new Bag{it->first, s.kusak});
  JSValueRef a[2] = {f[0], f[1]};
  JSValueRef cevap = JSObjectCallAsFunction(c, JSValueToObject(c, kurucu, nullptr), nullptr, 2, a, nullptr);
  if (!cevap || !JSValueIsObject(c, cevap)) return;
  JSGlobalContextRetain(c);
  s.baglam = c;
  s.cevap = JSValueToObject(c, cevap, nullptr);
  JSValueProtect(c, s.cevap);
}

// What the view sends the page: the answers given ahead for the next top document.
gboolean sayfaIletisi(WebKitWebPage* sayfa, WebKitUserMessage* m, gpointer) {
  auto it = sayfalar().find(webkit_web_page_get_id(sayfa));
  if (it == sayfalar().end()) return FALSE;
  Sayfa& s = it->second;
  const char* ad = webkit_user_message_get_name(m);
  GVariant* p = webkit_user_message_get_parameters(m);
  if (!p) return FALSE;
  if (g_strcmp0(ad, il::ONCEDEN_BAS) == 0 && g_variant_is_of_type(p, G_VARIANT_TYPE(il::ONCEDEN_BAS_TURU))) {
    auto k = std::make_shared<OncedenKumesi>();
    const char *belge = "", *taban = "";
    g_variant_get(p, "(&s&s)", &belge, &taban);
    k->belge = belge;
    k->taban = taban;
    s.bekleyen = std::move(k);
    return TRUE;
  }
  if (g_strcmp0(ad, il::ONCEDEN) == 0 && g_variant_is_of_type(p, G_VARIANT_TYPE(il::ONCEDEN_TURU))) {
    const char *yol = "", *surum = "";
    gint32 durum = 0;
    GVariant* ic = nullptr;
    gboolean dosyada = FALSE;
    g_variant_get(p, "(&si&s@ayb)", &yol, &durum, &surum, &ic, &dosyada);
    Baytlar b = iletiGovdesi(ic, dosyada, m);
    g_variant_unref(ic);
    // The newest set, wherever it is: still waiting for its document, or given to it.
    auto& k = s.bekleyen ? s.bekleyen : s.onceden;
    if (b && k) k->yanitlar[yol] = Yanit{durum, surum, Donusum::baslat(std::move(b))};
    return TRUE;
  }
  return FALSE;
}

void sayfaYapildi(WebKitWebExtension*, WebKitWebPage* sayfa, gpointer) {
  guint64 id = webkit_web_page_get_id(sayfa);
  sayfalar()[id].sayfa = sayfa;
  g_signal_connect(sayfa, "user-message-received", G_CALLBACK(sayfaIletisi), nullptr);
  g_object_weak_ref(
      G_OBJECT(sayfa),
      [](gpointer v, GObject*) {
        auto it = sayfalar().find(reinterpret_cast<guint64>(v));
        if (it == sayfalar().end()) return;
        it->second.birak();
        sayfalar().erase(it);
      },
      reinterpret_cast<gpointer>(id));
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* uzanti) {
  g_signal_connect(uzanti, "page-created", G_CALLBACK(sayfaYapildi), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(belgeTemizlendi), nullptr);
}
