// The WebView2 browser: Microsoft's loader, loaded by full path from beside the
// executable, and the calls of our own COM declarations.
#include "platform/win32/win32_arka.h"
// (first: see there)

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "temel/gomulu.h"
#include "temel/metin.h"
#include "temel/sikistirma.h"

namespace win32arka {

namespace {

const wchar_t* w(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

constexpr wchar_t YUKLEYICI[] = L"WebView2Loader.dll";
constexpr int YUKLEYICI_KAYNAGI = 2;  // RCDATA of a release build that carries the loader

// A release build may carry Microsoft's loader; it is written beside the
// executable when it is missing there. Answers why it could not be, or "".
std::string gomuluYukleyiciyiYaz(const std::wstring& yol) {
  HRSRC k = ::FindResourceW(nullptr, MAKEINTRESOURCEW(YUKLEYICI_KAYNAGI), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!k) return "";
  HGLOBAL g = ::LoadResource(nullptr, k);
  const void* ham = g ? ::LockResource(g) : nullptr;
  DWORD hamBoy = ::SizeofResource(nullptr, k);
  if (!ham || !hamBoy) return "";
  // Carried compressed: "ZNS1", the size in 8 bytes little-endian, raw DEFLATE.
  std::string_view kaynak(static_cast<const char*>(ham), hamBoy);
  std::string acik;
  if (kaynak.size() >= 12 && kaynak.substr(0, 4) == "ZNS1") {
    uint64_t n = 0;
    for (int i = 7; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(kaynak[4 + i]);
    auto a = n <= (1u << 30) ? sikistirma::ac(kaynak.substr(12), static_cast<size_t>(n)) : std::nullopt;
    if (!a) return dar(yol.c_str()) + ": the loader this program carries is damaged";
    acik = std::move(*a);
    kaynak = acik;
  }
  const void* veri = kaynak.data();
  DWORD boy = static_cast<DWORD>(kaynak.size());
  std::wstring gecici = yol + L".yeni";
  HANDLE f = ::CreateFileW(gecici.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return sistemHatasi("write", dar(gecici.c_str()), ::GetLastError());
  DWORD n = 0;
  bool tamam = ::WriteFile(f, veri, boy, &n, nullptr) && n == boy && ::FlushFileBuffers(f);
  DWORD hata = tamam ? 0 : ::GetLastError();
  ::CloseHandle(f);
  // Another start may have put it there meanwhile; either copy is the same.
  if (tamam && ::MoveFileExW(gecici.c_str(), yol.c_str(), MOVEFILE_WRITE_THROUGH)) return "";
  if (tamam) hata = ::GetLastError();
  ::DeleteFileW(gecici.c_str());
  if (::GetFileAttributesW(yol.c_str()) != INVALID_FILE_ATTRIBUTES) return "";
  return sistemHatasi("write", dar(yol.c_str()), hata);
}

// IAgileObject: an object that may be called from any apartment as it is. The runtime
// reads a response's stream on threads of its own; this one needs no marshalling.
constexpr IID IID_CEVIK = {0x94ea2b94, 0xe9cc, 0x49e0, {0xc0, 0xff, 0xee, 0x64, 0xca, 0x8f, 0x5b, 0x90}};

// A read-only stream over a text it holds: a response's body is handed to the runtime
// without a copy of its own (the host's text is moved in, page text shared).
class MetinAkisi : public IStream {
 public:
  explicit MetinAkisi(std::shared_ptr<const std::string> metin, uint64_t konum = 0)
      : metin_(std::move(metin)), konum_(konum) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** nesne) override {
    if (!nesne) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream || iid == IID_CEVIK) {
      *nesne = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *nesne = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++sayac_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG n = --sayac_;
    if (n == 0) delete this;
    return n;
  }

  HRESULT STDMETHODCALLTYPE Read(void* hedef, ULONG istenen, ULONG* okunan) override {
    if (!hedef && istenen) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> k(m_);
    uint64_t kalan = konum_ < metin_->size() ? metin_->size() - konum_ : 0;
    ULONG n = static_cast<ULONG>(std::min<uint64_t>(kalan, istenen));
    if (n) std::memcpy(hedef, metin_->data() + konum_, n);
    konum_ += n;
    if (okunan) *okunan = n;
    return n < istenen ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG* yazilan) override {
    if (yazilan) *yazilan = 0;
    return STG_E_ACCESSDENIED;
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER uzaklik, DWORD nereden, ULARGE_INTEGER* yeni) override {
    std::lock_guard<std::mutex> k(m_);
    int64_t bas = nereden == STREAM_SEEK_SET   ? 0
                  : nereden == STREAM_SEEK_CUR ? static_cast<int64_t>(konum_)
                  : nereden == STREAM_SEEK_END ? static_cast<int64_t>(metin_->size())
                                               : -1;
    if (bas < 0) return STG_E_INVALIDFUNCTION;
    int64_t k2 = bas + uzaklik.QuadPart;
    if (k2 < 0) return STG_E_INVALIDFUNCTION;
    konum_ = static_cast<uint64_t>(k2);
    if (yeni) yeni->QuadPart = konum_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream* hedef, ULARGE_INTEGER istenen, ULARGE_INTEGER* okunan,
                                   ULARGE_INTEGER* yazilan) override {
    if (!hedef) return STG_E_INVALIDPOINTER;
    uint64_t toplamOkunan = 0, toplamYazilan = 0;
    HRESULT kod = S_OK;
    char parca[1 << 16];
    while (toplamOkunan < istenen.QuadPart) {
      ULONG n = 0;
      Read(parca, static_cast<ULONG>(std::min<uint64_t>(sizeof parca, istenen.QuadPart - toplamOkunan)), &n);
      if (n == 0) break;
      toplamOkunan += n;
      ULONG y = 0;
      kod = hedef->Write(parca, n, &y);
      toplamYazilan += y;
      if (FAILED(kod) || y != n) break;
    }
    if (okunan) okunan->QuadPart = toplamOkunan;
    if (yazilan) yazilan->QuadPart = toplamYazilan;
    return FAILED(kod) ? kod : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* s, DWORD) override {
    if (!s) return STG_E_INVALIDPOINTER;
    *s = STATSTG{};
    s->type = STGTY_STREAM;
    s->cbSize.QuadPart = metin_->size();
    s->grfMode = STGM_READ;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IStream** kopya) override {
    if (!kopya) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> k(m_);
    *kopya = new MetinAkisi(metin_, konum_);
    return S_OK;
  }

 private:
  virtual ~MetinAkisi() = default;
  std::atomic<ULONG> sayac_{1};
  std::shared_ptr<const std::string> metin_;
  std::mutex m_;
  uint64_t konum_;
};

// The request's body from the runtime's stream, never past the limit. A failed read is
// not the end of the body: what came before it is not the text the page sent.
platform::GovdeOkuma akisiOku(IStream* akis, std::string& govde) {
  char parca[1 << 16];
  for (;;) {
    ULONG n = 0;
    HRESULT kod = akis->Read(parca, sizeof parca, &n);
    if (FAILED(kod) || n > sizeof parca) {
      std::string().swap(govde);
      return platform::GovdeOkuma::kesildi;
    }
    if (govde.size() + n > platform::EN_BUYUK_GOVDE) {
      std::string().swap(govde);
      return platform::GovdeOkuma::fazla;
    }
    govde.append(parca, n);
    if (kod == S_FALSE || n == 0) return platform::GovdeOkuma::tamam;
  }
}

std::string hresult(HRESULT kod) {
  char s[16];
  std::snprintf(s, sizeof s, "%08lx", static_cast<unsigned long>(kod));
  return s;
}

// The messages of pages/govde_paylasimli.js begin so; the bridge's are JSON objects.
constexpr const char* PAYLASIM_ONEKI = "zn-govde\n";
// Answers up to this size settle through a script, not a buffer of their own.
constexpr size_t KUCUK_YANIT = 65536;
// Writable buffers handed to one page at a time, at most.
constexpr size_t EN_COK_YAZMA_YERI = 2;

std::string jsonMetin(const std::string& s) {
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Both calismaZamaniSurumu and CreateCoreWebView2Environment begin here. After a success further
// calls return at once; after a failure yukleyici_ is still null, so the next call tries
// everything again.
std::string Win32Arka::yukleyiciyiAc() {
  if (yukleyici_) return "";
  std::wstring yol = calisanKlasor() + YUKLEYICI;
  std::string yazmaHatasi;
  // A write error is only remembered. The load below is still tried, and if it fails this earlier
  // error is reported, being the cause.
  if (::GetFileAttributesW(yol.c_str()) == INVALID_FILE_ATTRIBUTES) yazmaHatasi = gomuluYukleyiciyiYaz(yol);
  // By full path: never a library of that name from the search path or the working folder.
  HMODULE m = ::LoadLibraryExW(yol.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!m) return yazmaHatasi.empty() ? sistemHatasi("load", dar(yol.c_str()), ::GetLastError()) : yazmaHatasi;
  auto ortam = reinterpret_cast<wv2::CreateCoreWebView2EnvironmentWithOptions_t>(
      reinterpret_cast<void*>(::GetProcAddress(m, "CreateCoreWebView2EnvironmentWithOptions")));
  auto surum = reinterpret_cast<wv2::GetAvailableCoreWebView2BrowserVersionString_t>(
      reinterpret_cast<void*>(::GetProcAddress(m, "GetAvailableCoreWebView2BrowserVersionString")));
  // Both functions are required. Otherwise the library is let go and no member is set.
  if (!ortam || !surum) {
    ::FreeLibrary(m);
    return dar(yol.c_str()) + ": not a WebView2 loader";
  }
  // Set only once both functions are found, so a non-null yukleyici_ means that ortamOlustur_ and
  // surumAl_ can be called.
  yukleyici_ = m;
  ortamOlustur_ = ortam;
  surumAl_ = surum;
  return "";
}

platform::CalismaZamaniSurumu Win32Arka::calismaZamaniSurumu() {
  platform::CalismaZamaniSurumu s;
  s.yukleyiciHatasi = yukleyiciyiAc();
  if (!s.yukleyiciHatasi.empty()) return s;
  LPWSTR metin = nullptr;
  // A null folder asks for the installed runtime. With none found, kod holds the failing HRESULT
  // and surum stays empty.
  s.kod = static_cast<uint32_t>(surumAl_(nullptr, &metin));
  if (metin) {
    if (s.kod == 0) s.surum = dar(metin);
    ::CoTaskMemFree(metin);
  }
  return s;
}

// The handler objects: WebView2 calls Invoke on the UI thread while it
// dispatches messages. They live as long as the process and count no references.
struct Isleyiciler {
  // The COM part the handlers share. Each must have arka and kimlik set before WebView2 sees it,
  // since QueryInterface reads through kimlik; the Isleyiciler constructor does that.
  template <typename Arayuz>
  struct Temel : Arayuz {
    Win32Arka* arka = nullptr;
    const IID* kimlik = nullptr;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** nesne) override {
      if (!nesne) return E_POINTER;
      if (iid == IID_IUnknown || iid == *kimlik) {
        *nesne = static_cast<Arayuz*>(this);
        return S_OK;
      }
      *nesne = nullptr;
      return E_NOINTERFACE;
    }
    // Constant answers, because the objects are members of a static: a count reaching zero must
    // not delete them.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
  };

  struct Ortam : Temel<wv2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> {
    HRESULT STDMETHODCALLTYPE Invoke(HRESULT kod, wv2::ICoreWebView2Environment* ortam) override {
      if (SUCCEEDED(kod) && ortam) {
        // The caller's reference lasts only for this call; our own keeps the environment alive in
        // ortam_.
        ortam->AddRef();
        arka->ortam_ = ortam;
      } else if (SUCCEEDED(kod)) {
        kod = E_POINTER;  // nothing to go on with
      }
      // Told last, and on failure too: with ortam_ already set, the host can call
      // CreateCoreWebView2Controller from inside this event.
      arka->olaylar_->EnvironmentCompleted(static_cast<uint32_t>(kod));
      return S_OK;
    }
  };

  struct Denetci : Temel<wv2::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> {
    HRESULT STDMETHODCALLTYPE Invoke(HRESULT kod, wv2::ICoreWebView2Controller* denetci) override {
      if (SUCCEEDED(kod) && denetci) {
        // Held for the same reason as the environment: without our own reference the controller
        // could go away after this call, and the browser with it.
        denetci->AddRef();
        arka->denetci_ = denetci;
        wv2::ICoreWebView2* w = nullptr;
        if (SUCCEEDED(denetci->get_CoreWebView2(&w)) && w)
          arka->webview_ = w;  // comes with its reference
        else
          kod = E_POINTER;
      } else if (SUCCEEDED(kod)) {
        kod = E_POINTER;
      }
      // By now denetci_ and webview_ are stored, so on success the host can go straight on to
      // GetSettings, SubscribeEvents and Navigate. A missing webview is reported as E_POINTER even
      // though kod came in as a success.
      arka->olaylar_->CreateCoreWebView2ControllerCompleted(static_cast<uint32_t>(kod));
      return S_OK;
    }
  };

  struct Mesaj : Temel<wv2::ICoreWebView2WebMessageReceivedEventHandler> {
    HRESULT STDMETHODCALLTYPE Invoke(wv2::ICoreWebView2*, wv2::ICoreWebView2WebMessageReceivedEventArgs* a) override {
      if (!a) return S_OK;
      LPWSTR metin = nullptr, kaynak = nullptr;
      // The document that posted it, as the runtime knows it; none counts as a stranger.
      std::string k;
      if (SUCCEEDED(a->get_Source(&kaynak)) && kaynak) k = dar(kaynak);
      if (kaynak) ::CoTaskMemFree(kaynak);
      if (SUCCEEDED(a->TryGetWebMessageAsString(&metin)) && metin) {
        std::string m = dar(metin);
        ::CoTaskMemFree(metin);
        // The shared buffers' road has messages of its own; every other one is the bridge's.
        if (arka->webview17_ && m.starts_with(PAYLASIM_ONEKI))
          arka->paylasimliIstek(m.substr(std::strlen(PAYLASIM_ONEKI)), k);
        else
          arka->olaylar_->MessageReceived(m, k);
      } else if (metin) {
        ::CoTaskMemFree(metin);
      }
      return S_OK;
    }
  };

  struct Izin : Temel<wv2::ICoreWebView2PermissionRequestedEventHandler> {
    HRESULT STDMETHODCALLTYPE Invoke(wv2::ICoreWebView2*, wv2::ICoreWebView2PermissionRequestedEventArgs* a) override {
      int tur = 0;
      // Returning without put_State leaves the request to WebView2's default handling.
      if (!a || FAILED(a->get_PermissionKind(&tur))) return S_OK;
      LPWSTR adres = nullptr;
      std::string k;
      if (SUCCEEDED(a->get_Uri(&adres)) && adres) k = dar(adres);
      if (adres) ::CoTaskMemFree(adres);
      // The host has to decide at once: no deferral is taken, so the state must be set before
      // Invoke returns.
      a->put_State(arka->olaylar_->PermissionRequested(tur, k));
      return S_OK;
    }
  };

  struct Surec : Temel<wv2::ICoreWebView2ProcessFailedEventHandler> {
    HRESULT STDMETHODCALLTYPE Invoke(wv2::ICoreWebView2*, wv2::ICoreWebView2ProcessFailedEventArgs* a) override {
      int tur = 0;
      if (!a || FAILED(a->get_ProcessFailedKind(&tur))) return S_OK;
      arka->olaylar_->ProcessFailed(tur);
      return S_OK;
    }
  };

  // A request the runtime hands over because it matched a filter: page text at its own
  // origin, or a request of the page to the body address.
  struct Kaynak : Temel<wv2::ICoreWebView2WebResourceRequestedEventHandler> {
    HRESULT STDMETHODCALLTYPE Invoke(wv2::ICoreWebView2*, wv2::ICoreWebView2WebResourceRequestedEventArgs* a) override {
      wv2::ICoreWebView2WebResourceRequest* istek = nullptr;
      if (!a || FAILED(a->get_Request(&istek)) || !istek) return S_OK;
      // A text the runtime hands over, freed here; empty when the call failed.
      auto metin = [](auto al) {
        LPWSTR m = nullptr;
        std::string s = SUCCEEDED(al(&m)) && m ? dar(m) : std::string();
        if (m) ::CoTaskMemFree(m);
        return s;
      };
      std::string adres = metin([&](LPWSTR* m) { return istek->get_Uri(m); });
      std::string yontem = metin([&](LPWSTR* m) { return istek->get_Method(m); });
      if (adres.starts_with(Win32Arka::GOVDE_ADRESI) && arka->govdeAcik_) {
        govde(a, istek, std::move(adres), std::move(yontem), metin);
      } else if (adres.starts_with(Win32Arka::YEREL_ADRES)) {
        // Only the document itself lives there; it has no address below it.
        std::string yol = adres.substr(std::strlen(Win32Arka::YEREL_ADRES));
        bool belge = (yol.empty() || yol[0] == '?' || yol[0] == '#') && (yontem == "GET" || yontem.empty());
        platform::GovdeYaniti y;
        y.durum = belge ? 200 : 404;
        y.tur = belge ? "text/html; charset=utf-8" : "text/plain; charset=utf-8";
        y.basliklar.emplace_back("Cache-Control", "no-store");
        cevapla(a, y, belge ? arka->sayfaMetni_ : std::make_shared<const std::string>("not found"));
      }
      istek->Release();
      return S_OK;
    }

    template <typename Metin>
    void govde(wv2::ICoreWebView2WebResourceRequestedEventArgs* a, wv2::ICoreWebView2WebResourceRequest* istek,
               std::string adres, std::string yontem, Metin metin) {
      platform::GovdeIstegi i;
      i.adres = std::move(adres);
      i.yontem = std::move(yontem);
      wv2::ICoreWebView2HttpRequestHeaders* basliklar = nullptr;
      if (SUCCEEDED(istek->get_Headers(&basliklar)) && basliklar) {
        i.koken = metin([&](LPWSTR* m) { return basliklar->GetHeader(L"Origin", m); });
        i.belge = metin([&](LPWSTR* m) { return basliklar->GetHeader(L"Referer", m); });
        basliklar->Release();
      }
      IStream* akis = nullptr;
      if (FAILED(istek->get_Content(&akis))) akis = nullptr;
      if (akis) {
        STATSTG st{};
        if (SUCCEEDED(akis->Stat(&st, STATFLAG_NONAME))) i.govdeBoyu = st.cbSize.QuadPart;
        i.govdeOku = [akis](std::string& g) { return akisiOku(akis, g); };
      }
      // Answered during the call, the response is put at once; answered later, through
      // a deferral taken before the handler returns.
      struct Durum {
        wv2::ICoreWebView2WebResourceRequestedEventArgs* a = nullptr;
        wv2::ICoreWebView2Deferral* erteleme = nullptr;
        bool yanitlandi = false;
      };
      auto d = std::make_shared<Durum>();
      d->a = a;
      a->AddRef();
      Kaynak* ben = this;
      arka->olaylar_->GovdeIstendi(i, [ben, d](platform::GovdeYaniti y) {
        if (d->yanitlandi) return;
        d->yanitlandi = true;
        auto govde = std::make_shared<const std::string>(std::move(y.govde));
        ben->cevapla(d->a, y, std::move(govde));
        if (d->erteleme) {
          if (HRESULT k = d->erteleme->Complete(); FAILED(k))
            metin::gunluk("completing a deferred body request failed: " + hresult(k));
          d->erteleme->Release();
        }
        d->a->Release();
      });
      if (akis) akis->Release();  // its reader lived no longer than the call
      if (!d->yanitlandi) {
        HRESULT k = a->GetDeferral(&d->erteleme);
        if (FAILED(k) || !d->erteleme) {
          d->erteleme = nullptr;
          metin::gunluk("a body request cannot wait for its answer: " + hresult(FAILED(k) ? k : E_POINTER));
        }
      }
    }

    // Puts the response; every step's result is checked, and a failure leaves the
    // runtime's own answer (the request fails in the page), never a half response.
    void cevapla(wv2::ICoreWebView2WebResourceRequestedEventArgs* a, const platform::GovdeYaniti& y,
                 std::shared_ptr<const std::string> govde) {
      std::string b = "Content-Type: " + y.tur;
      for (const auto& [ad, deger] : y.basliklar) b += "\r\n" + ad + ": " + deger;
      std::wstring bw = genis(b);
      auto* akis = new MetinAkisi(std::move(govde));
      wv2::ICoreWebView2WebResourceResponse* yanit = nullptr;
      HRESULT k = arka->ortam_ ? arka->ortam_->CreateWebResourceResponse(
                                     akis, y.durum, y.durum < 400 ? L"OK" : L"Error", bw.c_str(), &yanit)
                               : E_POINTER;
      if (SUCCEEDED(k) && !yanit) k = E_POINTER;
      if (SUCCEEDED(k)) k = a->put_Response(yanit);
      if (FAILED(k)) metin::gunluk("answering a request of the page failed: " + hresult(k));
      if (yanit) yanit->Release();
      akis->Release();
    }
  };

  // Handled at once, with no window of its own given: the engine opens none, whatever
  // the host does with the address.
  struct YeniPencere : Temel<wv2::ICoreWebView2NewWindowRequestedEventHandler> {
    HRESULT STDMETHODCALLTYPE Invoke(wv2::ICoreWebView2*, wv2::ICoreWebView2NewWindowRequestedEventArgs* a) override {
      if (!a) return S_OK;
      a->put_Handled(TRUE);
      LPWSTR adres = nullptr;
      std::string k;
      if (SUCCEEDED(a->get_Uri(&adres)) && adres) k = dar(adres);
      if (adres) ::CoTaskMemFree(adres);
      arka->olaylar_->NewWindowRequested(k);
      return S_OK;
    }
  };

  Ortam ortam;
  Denetci denetci;
  Mesaj mesaj;
  Izin izin;
  Surec surec;
  Kaynak kaynak;
  YeniPencere yeniPencere;

  explicit Isleyiciler(Win32Arka* a) {
    ortam.arka = denetci.arka = mesaj.arka = izin.arka = surec.arka = kaynak.arka = yeniPencere.arka = a;
    yeniPencere.kimlik = &wv2::IID_ICoreWebView2NewWindowRequestedEventHandler;
    kaynak.kimlik = &wv2::IID_ICoreWebView2WebResourceRequestedEventHandler;
    surec.kimlik = &wv2::IID_ICoreWebView2ProcessFailedEventHandler;
    ortam.kimlik = &wv2::IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;
    denetci.kimlik = &wv2::IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler;
    mesaj.kimlik = &wv2::IID_ICoreWebView2WebMessageReceivedEventHandler;
    izin.kimlik = &wv2::IID_ICoreWebView2PermissionRequestedEventHandler;
  }
};

namespace {
Isleyiciler& isleyiciler(Win32Arka* a) {
  // Built on the first call, and a is ignored afterwards, so the handlers stay bound to the first
  // Win32Arka, which must live as long as events can arrive.
  static Isleyiciler i(a);
  return i;
}
}  // namespace

platform::OrtamSonucu Win32Arka::CreateCoreWebView2Environment(const char16_t* veriKlasoru,
                                                               platform::TarayiciOlaylari* olaylar) {
  platform::OrtamSonucu r;
  r.yukleyiciHatasi = yukleyiciyiAc();
  if (!r.yukleyiciHatasi.empty()) return r;
  // Stored before the call below, because the handlers report through it. Only the pointer is
  // kept, so the object must outlive the browser.
  olaylar_ = olaylar;
  // The code tells only whether creation was started; the outcome arrives later in
  // EnvironmentCompleted, while messages are dispatched. The nulls mean the installed runtime and
  // default options.
  r.kod = static_cast<uint32_t>(ortamOlustur_(nullptr, w(veriKlasoru), nullptr, &isleyiciler(this).ortam));
  return r;
}

// Needs the environment from EnvironmentCompleted, otherwise E_POINTER. Here too a success code
// means only that the work has begun.
uint32_t Win32Arka::CreateCoreWebView2Controller(platform::HWND h) {
  if (!ortam_) return static_cast<uint32_t>(E_POINTER);
  return static_cast<uint32_t>(
      ortam_->CreateCoreWebView2Controller(reinterpret_cast<::HWND>(h), &isleyiciler(this).denetci));
}

void Win32Arka::SubscribeEvents() {
  if (!webview_) return;
  wv2::EventRegistrationToken jeton{};
  webview_->add_WebMessageReceived(&isleyiciler(this).mesaj, &jeton);
  webview_->add_PermissionRequested(&isleyiciler(this).izin, &jeton);
  webview_->add_ProcessFailed(&isleyiciler(this).surec, &jeton);
  webview_->add_NewWindowRequested(&isleyiciler(this).yeniPencere, &jeton);
  // Page text and the documents' bodies are answered here, each once its filter is added.
  if (HRESULT k = webview_->add_WebResourceRequested(&isleyiciler(this).kaynak, &jeton); FAILED(k))
    metin::gunluk("subscribing to resource requests failed: " + hresult(k));
}

void Win32Arka::suzgecEkle(const char* adres) {
  std::wstring suzgec = genis(std::string(adres) + "*");
  if (HRESULT k = webview_->AddWebResourceRequestedFilter(suzgec.c_str(), wv2::KAYNAK_HEPSI); FAILED(k))
    metin::gunluk(std::string("adding the resource filter for ") + adres + " failed: " + hresult(k));
}

// Documents travel as bodies of requests to this address, answered by the host; where the
// runtime shares memory with the page (its version 114 on), through shared buffers instead.
void Win32Arka::govdeYoluAc() {
  if (!webview_ || govdeAcik_) return;
  govdeAcik_ = true;
  suzgecEkle(GOVDE_ADRESI);
  void* e = nullptr;
  void* w = nullptr;
  if (ortam_ && SUCCEEDED(ortam_->QueryInterface(wv2::IID_ICoreWebView2Environment12, &e)) && e &&
      SUCCEEDED(webview_->QueryInterface(wv2::IID_ICoreWebView2_17, &w)) && w) {
    auto betik = gomulu::dosya("govde_paylasimli.js");
    if (betik) {
      ortam12_ = static_cast<wv2::ICoreWebView2Environment12*>(e);
      webview17_ = static_cast<wv2::ICoreWebView2_17*>(w);
      webview_->AddScriptToExecuteOnDocumentCreated(genis(std::string(*betik)).c_str(), nullptr);
      return;
    }
  }
  if (e) static_cast<IUnknown*>(e)->Release();
  if (w) static_cast<IUnknown*>(w)->Release();
  metin::gunluk("the runtime shares no buffers with pages: documents travel as request bodies");
}

// A request of the top document over shared buffers (pages/govde_paylasimli.js), decided by
// the host as one to the body address: a read answered in a read-only buffer; a write asked
// first (yalnizSor), given a writable buffer to fill, then decided again with its body.
void Win32Arka::paylasimliIstek(const std::string& ileti, const std::string& kaynak) {
  nlohmann::json j = nlohmann::json::parse(ileti, nullptr, false);
  if (!j.is_object() || !j.contains("no") || !j["no"].is_number_integer()) return;  // nothing to settle
  const int64_t no = j["no"].get<int64_t>();
  // Every field as the page may have sent it: one of another type is as if missing (a
  // throwing read here would end the program).
  auto metin = [&j](const char* ad) { return j.contains(ad) && j[ad].is_string() ? j[ad].get<std::string>() : ""; };
  const std::string belge = metin("belge");
  const std::string tur = metin("tur");
  auto cevapla = [this, no, belge, kaynak](platform::GovdeYaniti y) { paylasimliCevapla(no, belge, kaynak, y); };
  platform::GovdeIstegi i;
  i.belge = kaynak;  // as the runtime knows it: only the top document posts here
  i.anaBelge = true;
  if (tur == "iste") {
    i.adres = metin("adres");
    i.yontem = metin("yontem");
    if (i.yontem != "POST") return olaylar_->GovdeIstendi(i, cevapla);
    // Room a document left unfilled (it was reloaded or went away) is given back: a later
    // document of the window never finds the road busy because of it.
    std::erase_if(yazmaYerleri_, [&belge](auto& y) {
      if (y.second.belge == belge) return false;
      y.second.tampon->Close();
      y.second.tampon->Release();
      return true;
    });
    if (yazmaYerleri_.size() >= EN_COK_YAZMA_YERI) return paylasimliReddet(no, belge, "busy: a write is under way");
    uint64_t boyut = j.contains("boyut") && j["boyut"].is_number_unsigned() ? j["boyut"].get<uint64_t>() : 0;
    boyut = std::clamp<uint64_t>(boyut, 1, platform::EN_BUYUK_GOVDE + 4);
    i.yalnizSor = true;
    std::string adres = i.adres;
    return olaylar_->GovdeIstendi(i, [this, no, belge, kaynak, adres, boyut](platform::GovdeYaniti y) {
      if (y.durum != 100) return paylasimliCevapla(no, belge, kaynak, y);
      if (!halaOrada(kaynak)) return;
      wv2::ICoreWebView2SharedBuffer* t = nullptr;
      HRESULT k = ortam12_->CreateSharedBuffer(boyut, &t);
      if (FAILED(k) || !t)
        return paylasimliReddet(no, belge, "no room for the body: " + hresult(FAILED(k) ? k : E_POINTER));
      std::string ek = nlohmann::json{{"no", no}, {"belge", belge}, {"tur", "yer"}}.dump();
      if (HRESULT p = webview17_->PostSharedBufferToScript(t, wv2::PAYLASIM_OKUMA_YAZMA, genis(ek).c_str());
          FAILED(p)) {
        t->Close();
        t->Release();
        return paylasimliReddet(no, belge, "the body's room could not be handed over: " + hresult(p));
      }
      yazmaYerleri_[no] = {t, belge, adres, boyut};
    });
  }
  if (tur == "dolu") {
    auto it = yazmaYerleri_.find(no);
    if (it == yazmaYerleri_.end() || it->second.belge != belge) return;
    YazmaYeri yer = it->second;
    yazmaYerleri_.erase(it);
    uint64_t yazilan = j.contains("yazilan") && j["yazilan"].is_number_unsigned() ? j["yazilan"].get<uint64_t>() : 0;
    const bool tam = j.contains("tam") && j["tam"].is_boolean() && j["tam"].get<bool>();
    yazilan = std::min(yazilan, yer.boy);
    BYTE* bellek = nullptr;
    if (FAILED(yer.tampon->get_Buffer(&bellek))) bellek = nullptr;
    i.yontem = "POST";
    i.adres = yer.adres;
    // Not all of it fitted: longer than the host takes, whatever it holds.
    i.govdeBoyu = tam ? yazilan : platform::EN_BUYUK_GOVDE + 1;
    i.govdeOku = [bellek, yazilan](std::string& g) {
      if (!bellek) return platform::GovdeOkuma::kesildi;
      if (yazilan > platform::EN_BUYUK_GOVDE) return platform::GovdeOkuma::fazla;
      g.assign(reinterpret_cast<const char*>(bellek), static_cast<size_t>(yazilan));
      return platform::GovdeOkuma::tamam;
    };
    olaylar_->GovdeIstendi(i, cevapla);
    yer.tampon->Close();  // its reader lived no longer than the call
    yer.tampon->Release();
  }
}

void Win32Arka::paylasimliReddet(int64_t no, const std::string& belge, const std::string& neden) {
  std::string b = "window.znGovdeYaniti&&window.znGovdeYaniti(" + jsonMetin(belge) + "," + std::to_string(no) +
                  ",0,'',null," + jsonMetin(neden) + ")";
  webview_->ExecuteScript(genis(b).c_str(), nullptr);
}

// Whether the document that asked is still the window's: a buffer posted now reaches
// whatever document the top frame holds, and a document of another address gets none.
bool Win32Arka::halaOrada(const std::string& kaynak) {
  LPWSTR a = nullptr;
  if (FAILED(webview_->get_Source(&a)) || !a) return false;
  std::string simdi = dar(a);
  ::CoTaskMemFree(a);
  return simdi == kaynak;
}

// The answer to the page: small ones through a script, the rest in a read-only buffer.
void Win32Arka::paylasimliCevapla(int64_t no, const std::string& belge, const std::string& kaynak,
                                  const platform::GovdeYaniti& y) {
  std::string surum;
  for (const auto& [ad, deger] : y.basliklar)
    if (ad == "Zn-Surum") surum = deger;
  if (y.govde.size() <= KUCUK_YANIT) {
    std::string b = "window.znGovdeYaniti&&window.znGovdeYaniti(" + jsonMetin(belge) + "," + std::to_string(no) + "," +
                    std::to_string(y.durum) + "," + jsonMetin(surum) + "," + jsonMetin(y.govde) + ")";
    webview_->ExecuteScript(genis(b).c_str(), nullptr);
    return;
  }
  if (!halaOrada(kaynak)) return;
  wv2::ICoreWebView2SharedBuffer* t = nullptr;
  HRESULT k = ortam12_->CreateSharedBuffer(y.govde.size(), &t);
  BYTE* bellek = nullptr;
  if (SUCCEEDED(k) && t) k = t->get_Buffer(&bellek);
  if (FAILED(k) || !t || !bellek) {
    if (t) {
      t->Close();
      t->Release();
    }
    return paylasimliReddet(no, belge, "no room for the answer: " + hresult(FAILED(k) ? k : E_POINTER));
  }
  std::memcpy(bellek, y.govde.data(), y.govde.size());
  std::string ek = nlohmann::json{{"no", no},         {"belge", belge}, {"tur", "yanit"},
                                  {"durum", y.durum}, {"surum", surum}, {"boy", y.govde.size()}}
                       .dump();
  k = webview17_->PostSharedBufferToScript(t, wv2::PAYLASIM_SALT_OKUMA, genis(ek).c_str());
  // The page keeps its own view until it lets go; the host's goes now.
  t->Close();
  t->Release();
  if (FAILED(k)) paylasimliReddet(no, belge, "the answer could not be handed over: " + hresult(k));
}

uint32_t Win32Arka::GetSettings() {
  if (!webview_) return static_cast<uint32_t>(E_POINTER);
  // Fetched once and kept; PutSetting depends on it, so this has to succeed first.
  if (ayarlar_) return 0;
  HRESULT kod = webview_->get_Settings(&ayarlar_);
  if (SUCCEEDED(kod) && !ayarlar_) kod = E_POINTER;
  return static_cast<uint32_t>(kod);
}

uint32_t Win32Arka::PutSetting(platform::TarayiciAyari ayar, bool deger) {
  if (!ayarlar_) return static_cast<uint32_t>(E_POINTER);
  BOOL d = deger ? TRUE : FALSE;
  using A = platform::TarayiciAyari;
  switch (ayar) {
    case A::AreDefaultContextMenusEnabled:
      return static_cast<uint32_t>(ayarlar_->put_AreDefaultContextMenusEnabled(d));
    case A::AreDevToolsEnabled:
      return static_cast<uint32_t>(ayarlar_->put_AreDevToolsEnabled(d));
    case A::IsStatusBarEnabled:
      return static_cast<uint32_t>(ayarlar_->put_IsStatusBarEnabled(d));
    case A::IsZoomControlEnabled:
      return static_cast<uint32_t>(ayarlar_->put_IsZoomControlEnabled(d));
    // This setting and the next belong to later interfaces. An older runtime answers
    // E_NOINTERFACE, which is returned for this setting alone and leaves the others working.
    case A::AreBrowserAcceleratorKeysEnabled: {
      wv2::ICoreWebView2Settings3* s3 = nullptr;
      HRESULT kod = ayarlar_->QueryInterface(wv2::IID_ICoreWebView2Settings3, reinterpret_cast<void**>(&s3));
      if (FAILED(kod) || !s3) return static_cast<uint32_t>(FAILED(kod) ? kod : E_NOINTERFACE);
      kod = s3->put_AreBrowserAcceleratorKeysEnabled(d);
      // Releases the reference QueryInterface added; ayarlar_ keeps its own.
      s3->Release();
      return static_cast<uint32_t>(kod);
    }
    case A::IsSwipeNavigationEnabled: {
      wv2::ICoreWebView2Settings6* s6 = nullptr;
      HRESULT kod = ayarlar_->QueryInterface(wv2::IID_ICoreWebView2Settings6, reinterpret_cast<void**>(&s6));
      if (FAILED(kod) || !s6) return static_cast<uint32_t>(FAILED(kod) ? kod : E_NOINTERFACE);
      kod = s6->put_IsSwipeNavigationEnabled(d);
      s6->Release();
      return static_cast<uint32_t>(kod);
    }
  }
  // Reached only by a value outside the cases above.
  return static_cast<uint32_t>(E_INVALIDARG);
}

void Win32Arka::Navigate(const char16_t* adres) {
  if (webview_) webview_->Navigate(w(adres));
}
// Page text is served at an origin of its own, as WebKitGTK's is: its local storage
// lasts, and every request of its own to the body address carries that origin, which
// a sandboxed frame (origin "null") never has. Shown by NavigateToString it would be
// about:blank with an opaque origin, and at most 2 MB.
void Win32Arka::NavigateToString(const char16_t* html) {
  if (!webview_) return;
  sayfaMetni_ = std::make_shared<const std::string>(metin::u8(html));
  if (!sayfaMetniAcik_) {
    sayfaMetniAcik_ = true;
    suzgecEkle(YEREL_ADRES);
  }
  webview_->Navigate(genis(YEREL_ADRES).c_str());
}
std::string Win32Arka::sayfaMetniAdresi() { return YEREL_ADRES; }
std::string Win32Arka::govdeAdresi() { return GOVDE_ADRESI; }

// Applies to documents created from now on, so it must come before the Navigate it is meant for.
// With no completion handler the script's id is lost, and it cannot be removed later.
void Win32Arka::AddScriptToExecuteOnDocumentCreated(const char16_t* betik) {
  if (webview_) webview_->AddScriptToExecuteOnDocumentCreated(w(betik), nullptr);
}
void Win32Arka::ExecuteScript(const char16_t* betik) {
  // Runs asynchronously; with a null handler the script's result is dropped.
  if (webview_) webview_->ExecuteScript(w(betik), nullptr);
}
// The rectangle is in the parent window's client coordinates. The browser does not follow the
// window's size by itself, so this is needed after each resize.
void Win32Arka::PutBounds(const platform::RECT& r) {
  if (denetci_) denetci_->put_Bounds(::RECT{r.left, r.top, r.right, r.bottom});
}
void Win32Arka::MoveFocus() {
  if (denetci_) denetci_->MoveFocus(wv2::ODAK_PROGRAMLA);
}
void Win32Arka::Reload() {
  if (webview_) webview_->Reload();
}
// To be called when the window moves; otherwise the browser's popups, such as drop-down lists, can
// open at the old place.
void Win32Arka::NotifyParentWindowPositionChanged() {
  if (denetci_) denetci_->NotifyParentWindowPositionChanged();
}

}  // namespace win32arka
