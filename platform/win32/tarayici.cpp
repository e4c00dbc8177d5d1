// The WebView2 browser: Microsoft's loader, loaded by full path from beside the
// executable, and the calls of our own COM declarations.
#include "platform/win32/win32_arka.h"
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

}  // namespace

std::string Win32Arka::yukleyiciyiAc() {
  if (yukleyici_) return "";
  std::wstring yol = calisanKlasor() + YUKLEYICI;
  std::string yazmaHatasi;
  if (::GetFileAttributesW(yol.c_str()) == INVALID_FILE_ATTRIBUTES) yazmaHatasi = gomuluYukleyiciyiYaz(yol);
  // By full path: never a library of that name from the search path or the working folder.
  HMODULE m = ::LoadLibraryExW(yol.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!m) return yazmaHatasi.empty() ? sistemHatasi("load", dar(yol.c_str()), ::GetLastError()) : yazmaHatasi;
  auto ortam = reinterpret_cast<wv2::CreateCoreWebView2EnvironmentWithOptions_t>(
      reinterpret_cast<void*>(::GetProcAddress(m, "CreateCoreWebView2EnvironmentWithOptions")));
  auto surum = reinterpret_cast<wv2::GetAvailableCoreWebView2BrowserVersionString_t>(
      reinterpret_cast<void*>(::GetProcAddress(m, "GetAvailableCoreWebView2BrowserVersionString")));
  if (!ortam || !surum) {
    ::FreeLibrary(m);
    return dar(yol.c_str()) + ": not a WebView2 loader";
  }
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
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
  };

  struct Ortam : Temel<wv2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> {
    HRESULT STDMETHODCALLTYPE Invoke(HRESULT kod, wv2::ICoreWebView2Environment* ortam) override {
      if (SUCCEEDED(kod) && ortam) {
        ortam->AddRef();
        arka->ortam_ = ortam;
      } else if (SUCCEEDED(kod)) {
        kod = E_POINTER;  // nothing to go on with
      }
      arka->olaylar_->EnvironmentCompleted(static_cast<uint32_t>(kod));
      return S_OK;
    }
  };

  struct Denetci : Temel<wv2::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> {
    HRESULT STDMETHODCALLTYPE Invoke(HRESULT kod, wv2::ICoreWebView2Controller* denetci) override {
      if (SUCCEEDED(kod) && denetci) {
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
      if (!a || FAILED(a->get_PermissionKind(&tur))) return S_OK;
      LPWSTR adres = nullptr;
      std::string k;
      if (SUCCEEDED(a->get_Uri(&adres)) && adres) k = dar(adres);
      if (adres) ::CoTaskMemFree(adres);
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

  // A request of the page to the body address: read whole (its body up to the limit),
  // handed to the host, and answered with the host's response.
  struct Kaynak : Temel<wv2::ICoreWebView2WebResourceRequestedEventHandler> {
    HRESULT STDMETHODCALLTYPE Invoke(wv2::ICoreWebView2*, wv2::ICoreWebView2WebResourceRequestedEventArgs* a) override {
      wv2::ICoreWebView2WebResourceRequest* istek = nullptr;
      if (!a || FAILED(a->get_Request(&istek)) || !istek) return S_OK;
      platform::GovdeIstegi i;
      // A text the runtime hands over, freed here; empty when the call failed.
      auto metin = [](auto al) {
        LPWSTR m = nullptr;
        std::string s = SUCCEEDED(al(&m)) && m ? dar(m) : std::string();
        if (m) ::CoTaskMemFree(m);
        return s;
      };
      i.adres = metin([&](LPWSTR* m) { return istek->get_Uri(m); });
      i.yontem = metin([&](LPWSTR* m) { return istek->get_Method(m); });
      wv2::ICoreWebView2HttpRequestHeaders* basliklar = nullptr;
      if (SUCCEEDED(istek->get_Headers(&basliklar)) && basliklar) {
        i.koken = metin([&](LPWSTR* m) { return basliklar->GetHeader(L"Origin", m); });
        basliklar->Release();
      }
      IStream* govde = nullptr;
      if (SUCCEEDED(istek->get_Content(&govde)) && govde) {
        char parca[1 << 16];
        for (;;) {
          ULONG n = 0;
          HRESULT kod = govde->Read(parca, sizeof parca, &n);
          if (FAILED(kod) || n == 0) break;
          if (i.govde.size() + n > platform::EN_BUYUK_GOVDE) {
            i.govdeFazla = true;
            std::string().swap(i.govde);
            break;
          }
          i.govde.append(parca, n);
        }
        govde->Release();
      }
      istek->Release();
      platform::GovdeYaniti y = arka->olaylar_->GovdeIstendi(i);
      IStream* icerik = nullptr;
      if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &icerik)) || !icerik) return S_OK;
      ULONG yazilan = 0;
      if (!y.govde.empty()) icerik->Write(y.govde.data(), static_cast<ULONG>(y.govde.size()), &yazilan);
      LARGE_INTEGER bas{};
      icerik->Seek(bas, STREAM_SEEK_SET, nullptr);
      std::string b = "Content-Type: " + y.tur;
      for (const auto& [ad, deger] : y.basliklar) b += "\r\n" + ad + ": " + deger;
      std::wstring bw = genis(b);
      wv2::ICoreWebView2WebResourceResponse* yanit = nullptr;
      if (SUCCEEDED(arka->ortam_->CreateWebResourceResponse(icerik, y.durum, y.durum < 400 ? L"OK" : L"Error",
                                                            bw.c_str(), &yanit)) &&
          yanit) {
        a->put_Response(yanit);
        yanit->Release();
      }
      icerik->Release();
      return S_OK;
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
  static Isleyiciler i(a);
  return i;
}
}  // namespace

platform::OrtamSonucu Win32Arka::CreateCoreWebView2Environment(const char16_t* veriKlasoru,
                                                               platform::TarayiciOlaylari* olaylar) {
  platform::OrtamSonucu r;
  r.yukleyiciHatasi = yukleyiciyiAc();
  if (!r.yukleyiciHatasi.empty()) return r;
  olaylar_ = olaylar;
  r.kod = static_cast<uint32_t>(ortamOlustur_(nullptr, w(veriKlasoru), nullptr, &isleyiciler(this).ortam));
  return r;
}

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
  // Documents travel as bodies of requests to this address, answered by the host.
  webview_->add_WebResourceRequested(&isleyiciler(this).kaynak, &jeton);
  std::wstring suzgec = genis(std::string(GOVDE_ADRESI) + "*");
  webview_->AddWebResourceRequestedFilter(suzgec.c_str(), wv2::KAYNAK_HEPSI);
}

uint32_t Win32Arka::GetSettings() {
  if (!webview_) return static_cast<uint32_t>(E_POINTER);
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
    case A::AreBrowserAcceleratorKeysEnabled: {
      wv2::ICoreWebView2Settings3* s3 = nullptr;
      HRESULT kod = ayarlar_->QueryInterface(wv2::IID_ICoreWebView2Settings3, reinterpret_cast<void**>(&s3));
      if (FAILED(kod) || !s3) return static_cast<uint32_t>(FAILED(kod) ? kod : E_NOINTERFACE);
      kod = s3->put_AreBrowserAcceleratorKeysEnabled(d);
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
  return static_cast<uint32_t>(E_INVALIDARG);
}

void Win32Arka::Navigate(const char16_t* adres) {
  if (webview_) webview_->Navigate(w(adres));
}
void Win32Arka::NavigateToString(const char16_t* html) {
  if (webview_) webview_->NavigateToString(w(html));
}
// WebView2 gives a document shown from text the address about:blank.
std::string Win32Arka::sayfaMetniAdresi() { return "about:blank"; }
std::string Win32Arka::govdeAdresi() { return GOVDE_ADRESI; }

void Win32Arka::AddScriptToExecuteOnDocumentCreated(const char16_t* betik) {
  if (webview_) webview_->AddScriptToExecuteOnDocumentCreated(w(betik), nullptr);
}
void Win32Arka::ExecuteScript(const char16_t* betik) {
  if (webview_) webview_->ExecuteScript(w(betik), nullptr);
}
void Win32Arka::PutBounds(const platform::RECT& r) {
  if (denetci_) denetci_->put_Bounds(::RECT{r.left, r.top, r.right, r.bottom});
}
void Win32Arka::MoveFocus() {
  if (denetci_) denetci_->MoveFocus(wv2::ODAK_PROGRAMLA);
}
void Win32Arka::Reload() {
  if (webview_) webview_->Reload();
}
void Win32Arka::NotifyParentWindowPositionChanged() {
  if (denetci_) denetci_->NotifyParentWindowPositionChanged();
}

}  // namespace win32arka
