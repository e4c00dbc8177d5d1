// A test double of Microsoft's WebView2Loader.dll, built for the tests under Wine
// only. It exports the loader's two functions and answers with COM objects that
// write every call they receive to a log (ZENIRA_SAHTE_GUNLUK), and it plays a
// page: after a navigation it posts the web messages listed in the file
// ZENIRA_SAHTE_MESAJLAR (one per line), answers permission requests of the kinds
// in ZENIRA_SAHTE_IZINLER, and closes the window ZENIRA_SAHTE_KAPAT_MS later.
// ZENIRA_SAHTE_SURUM is the runtime version it reports ("yok": no runtime). Lines
// of the message file that are not JSON are other steps of the scene (sahneAdimi).
// ZENIRA_SAHTE_ORTAM_SONUCU and ZENIRA_SAHTE_DENETCI_SONUCU (hexadecimal) make the
// environment's or the controller's completion arrive with that failure code. Each
// window line tells the process's execution state (SetThreadExecutionState), as does
// the last line, written when the process ends. It shares buffers with "the page" as a
// runtime from version 114 on does (ZENIRA_SAHTE_PAYLASIMSIZ: as an older one, without
// the interfaces), and plays the page's part of the host's buffer road: it reads what a
// read-only buffer holds, and fills a writable one with the body it was asked to write.
#include <objbase.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/webview2.h"

namespace {

// An unset variable, an empty one and one of 4096 characters or more all come back as an empty
// string, so callers read empty as "not set". When the buffer is too small the API returns the
// size it needs and no usable text, hence the upper bound on n.
std::wstring ortam(const wchar_t* ad) {
  wchar_t d[4096];
  DWORD n = ::GetEnvironmentVariableW(ad, d, 4096);
  return n && n < 4096 ? std::wstring(d, n) : std::wstring();
}

// The first call measures and the second fills. The length is passed explicitly, so no terminator
// ends up in the result, and an empty string returns early because the API rejects a length of
// zero.
std::string utf8(const std::wstring& s) {
  if (s.empty()) return {};
  int n = ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string o(n, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), o.data(), n, nullptr, nullptr);
  return o;
}

std::wstring utf16(const std::string& s) {
  if (s.empty()) return {};
  int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring o(n, L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), o.data(), n);
  return o;
}

// A text for one log line: line breaks written as \n, long texts cut with their length.
std::string kisa(const wchar_t* s, size_t enFazla = 400) {
  // A null pointer is spelled out, so the log tells it apart from an empty string.
  std::wstring w = s ? s : L"(null)";
  std::string o;
  // Characters are converted one at a time, so enFazla counts UTF-16 units of the input and not
  // bytes of the result.
  for (size_t i = 0; i < w.size() && i < enFazla; ++i) {
    if (w[i] == L'\n')
      o += "\\n";
    else if (w[i] == L'\r')
      o += "\\r";
    else
      o += utf8(std::wstring(1, w[i]));
  }
  // The number is the full length before the cut: a text of 1000 units with the default limit
  // shows its first 400 and then "…(1000)".
  if (w.size() > enFazla) o += "…(" + std::to_string(w.size()) + ")";
  return o;
}

// Appends one line and closes the file again, so a reader in another process sees each call as
// soon as it is logged. Failure to open the log is ignored, and the double goes on answering.
void gunluk(const std::string& satir) {
  // The path is read once, on the first call; a change of the variable after that has no effect.
  // Without a path, logging is off.
  static std::wstring yol = ortam(L"ZENIRA_SAHTE_GUNLUK");
  if (yol.empty()) return;
  // FILE_APPEND_DATA without the general write right makes the write land at the end of the file.
  // The share flags let a test read the log while the program is still running.
  HANDLE f = ::CreateFileW(yol.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  std::string s = satir + "\n";
  DWORD n = 0;
  ::WriteFile(f, s.data(), static_cast<DWORD>(s.size()), &n, nullptr);
  ::CloseHandle(f);
}

// Strings handed out through COM belong to the caller, who frees them with CoTaskMemFree, so they
// must come from this allocator. The extra element holds the terminator; when memory runs out the
// result is null.
LPWSTR kopya(const std::wstring& s) {
  auto* p = static_cast<wchar_t*>(::CoTaskMemAlloc((s.size() + 1) * sizeof(wchar_t)));
  if (p) std::copy(s.c_str(), s.c_str() + s.size() + 1, p);
  return p;
}

std::string guid(REFIID i) {
  if (i == IID_IUnknown) return "IUnknown";
  if (i == wv2::IID_ICoreWebView2Settings) return "Settings";
  if (i == wv2::IID_ICoreWebView2Settings3) return "Settings3";
  if (i == wv2::IID_ICoreWebView2Settings6) return "Settings6";
  if (i == wv2::IID_ICoreWebView2Environment12) return "Environment12";
  if (i == wv2::IID_ICoreWebView2_17) return "WebView2_17";
  char s[64];
  std::snprintf(s, sizeof s, "{%08lx-%04x-%04x-...}", static_cast<unsigned long>(i.Data1), i.Data2, i.Data3);
  return s;
}

#define SAHTE_YER(ad, n)                                       \
  HRESULT STDMETHODCALLTYPE yer##n() override {                \
    gunluk(std::string(ad) + ".yer" #n " (beklenmeyen yuva)"); \
    return E_NOTIMPL;                                          \
  }

// Objects of the double live as long as the process; references are not counted.
template <typename Arayuz>
struct Nesne : Arayuz {
  // The prefix of the object's log lines. The pointer is kept as given, so it must be a string
  // literal or something that lives as long as the object.
  const char* ad;
  explicit Nesne(const char* a) : ad(a) {}
  // Grants IUnknown alone and logs the request first, so the log also shows which newer interfaces
  // were asked for and refused. A type that has to answer for more overrides this, as Ayarlar
  // does.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** n) override {
    gunluk(std::string(ad) + ".QueryInterface " + guid(iid));
    if (iid == IID_IUnknown) {
      *n = static_cast<Arayuz*>(this);
      return S_OK;
    }
    *n = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed answers: the count never appears to reach zero, and nothing is deleted however often the
  // program releases.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

struct Ayarlar : Nesne<wv2::ICoreWebView2Settings6> {
  Ayarlar() : Nesne("Settings") {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** n) override {
    gunluk("Settings.QueryInterface " + guid(iid));
    if (iid == IID_IUnknown || iid == wv2::IID_ICoreWebView2Settings || iid == wv2::IID_ICoreWebView2Settings3 ||
        iid == wv2::IID_ICoreWebView2Settings6) {
      *n = static_cast<wv2::ICoreWebView2Settings6*>(this);
      return S_OK;
    }
    *n = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT koy(const char* ad, BOOL d) {
    gunluk(std::string("Settings.") + ad + " " + (d ? "1" : "0"));
    return S_OK;
  }
  SAHTE_YER("Settings", 0)
  SAHTE_YER("Settings", 1)
  SAHTE_YER("Settings", 2)
  SAHTE_YER("Settings", 3)
  SAHTE_YER("Settings", 4)
  SAHTE_YER("Settings", 5)
  SAHTE_YER("Settings", 6) SAHTE_YER("Settings", 8) SAHTE_YER("Settings", 10) SAHTE_YER("Settings", 12)
      SAHTE_YER("Settings", 13) SAHTE_YER("Settings", 14) SAHTE_YER("Settings", 16) SAHTE_YER("Settings", 17)
          SAHTE_YER("Settings", 18) SAHTE_YER("Settings", 19) SAHTE_YER("Settings", 20) SAHTE_YER("Settings", 22)
              SAHTE_YER("Settings", 23) SAHTE_YER("Settings", 24) SAHTE_YER("Settings", 25) SAHTE_YER("Settings", 26)
                  SAHTE_YER("Settings", 27) SAHTE_YER("Settings", 28) HRESULT STDMETHODCALLTYPE
      put_IsStatusBarEnabled(BOOL d) override {
    return koy("put_IsStatusBarEnabled", d);
  }
  HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL d) override { return koy("put_AreDevToolsEnabled", d); }
  HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL d) override {
    return koy("put_AreDefaultContextMenusEnabled", d);
  }
  HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL d) override { return koy("put_IsZoomControlEnabled", d); }
  HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL d) override {
    return koy("put_AreBrowserAcceleratorKeysEnabled", d);
  }
  HRESULT STDMETHODCALLTYPE put_IsSwipeNavigationEnabled(BOOL d) override {
    return koy("put_IsSwipeNavigationEnabled", d);
  }
};

// The arguments of one posted message. adimAt refills a single static instance before calling the
// handler, and the getters return copies, so strings the program has fetched survive the next
// message.
struct MesajArgumanlari : Nesne<wv2::ICoreWebView2WebMessageReceivedEventArgs> {
  std::wstring kaynak, metin;
  MesajArgumanlari() : Nesne("WebMessageReceivedEventArgs") {}
  SAHTE_YER("WebMessageReceivedEventArgs", 1)
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* a) override {
    gunluk("WebMessageReceivedEventArgs.get_Source");
    *a = kopya(kaynak);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* m) override {
    // The "kilitli" command of the test helper searches the log for exactly this text to learn
    // that a page message has arrived. Change it in both places or that command runs into its
    // timeout.
    gunluk("WebMessageReceivedEventArgs.TryGetWebMessageAsString");
    *m = kopya(metin);
    return S_OK;
  }
};

// The arguments of one permission request: adimAt sets the address from the page's current source
// and tur from the number in the scene.
struct IzinArgumanlari : Nesne<wv2::ICoreWebView2PermissionRequestedEventArgs> {
  std::wstring adres;
  int tur = 0;
  IzinArgumanlari() : Nesne("PermissionRequestedEventArgs") {}
  SAHTE_YER("PermissionRequestedEventArgs", 2)
  SAHTE_YER("PermissionRequestedEventArgs", 3) HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* a) override {
    gunluk("PermissionRequestedEventArgs.get_Uri");
    *a = kopya(adres);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_PermissionKind(int* t) override {
    gunluk("PermissionRequestedEventArgs.get_PermissionKind " + std::to_string(tur));
    *t = tur;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_State(int d) override {
    // The decision has no further effect here; the kind is written beside it so that a test can
    // match the answer to its request.
    gunluk("PermissionRequestedEventArgs.put_State " + std::to_string(d) + " (tur " + std::to_string(tur) + ")");
    return S_OK;
  }
};

struct SurecArgumanlari : Nesne<wv2::ICoreWebView2ProcessFailedEventArgs> {
  int tur = 0;
  SurecArgumanlari() : Nesne("ProcessFailedEventArgs") {}
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(int* t) override {
    gunluk("ProcessFailedEventArgs.get_ProcessFailedKind " + std::to_string(tur));
    *t = tur;
    return S_OK;
  }
};

// A page's request for a new window. Not handled, the runtime opens a window of its
// own for the address, with none of the program's rules: the double does the same.
struct YeniPencereArgumanlari : Nesne<wv2::ICoreWebView2NewWindowRequestedEventArgs> {
  std::wstring adres;
  BOOL islendi = FALSE;
  YeniPencereArgumanlari() : Nesne("NewWindowRequestedEventArgs") {}
  SAHTE_YER("NewWindowRequestedEventArgs", 1)
  SAHTE_YER("NewWindowRequestedEventArgs", 2)
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* a) override {
    gunluk("NewWindowRequestedEventArgs.get_Uri");
    *a = kopya(adres);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL d) override {
    gunluk(std::string("NewWindowRequestedEventArgs.put_Handled ") + (d ? "1" : "0"));
    islendi = d;
    return S_OK;
  }
};

// A request of the page to an address the program filters, and its event arguments.
struct Basliklar : Nesne<wv2::ICoreWebView2HttpRequestHeaders> {
  std::wstring koken;  // empty: the request has no Origin header
  Basliklar() : Nesne("HttpRequestHeaders") {}
  // Answers for the exact name Origin alone. Another name, or a request without an origin, gets
  // E_INVALIDARG and a null value, so the program's path for a missing header can be exercised.
  HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR ad, LPWSTR* deger) override {
    gunluk("HttpRequestHeaders.GetHeader " + kisa(ad));
    *deger = nullptr;
    if (std::wstring(ad ? ad : L"") != L"Origin" || koken.empty()) return E_INVALIDARG;
    *deger = kopya(koken);
    return S_OK;
  }
};

// The memory the process has committed, in MB, for the figures of what the host holds.
std::string bellek() {
  PROCESS_MEMORY_COUNTERS m{};
  m.cb = sizeof m;
  if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &m, sizeof m)) return "?";
  char s[32];
  std::snprintf(s, sizeof s, "%.1f", m.PagefileUsage / 1048576.0);
  return s;
}

// A request body whose stream fails after `kalan` bytes, as a body cut off on its way does.
struct KesikAkis : Nesne<IStream> {
  std::string veri;
  size_t konum = 0, kalan = 0;
  KesikAkis() : Nesne("KesikAkis") {}
  HRESULT STDMETHODCALLTYPE Read(void* hedef, ULONG n, ULONG* okunan) override {
    if (konum >= kalan) {
      gunluk("KesikAkis.Read basarisiz");
      if (okunan) *okunan = 0;
      return E_FAIL;
    }
    ULONG k = static_cast<ULONG>(std::min<size_t>(n, kalan - konum));
    std::memcpy(hedef, veri.data() + konum, k);
    konum += k;
    if (okunan) *okunan = k;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }  // no size told
  HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }
};

struct KaynakIstegi : Nesne<wv2::ICoreWebView2WebResourceRequest> {
  std::wstring adres, yontem;
  std::string govde;
  bool govdeVar = false;
  std::optional<size_t> kesik;  // the body's stream fails after this many bytes
  Basliklar basliklar;
  KaynakIstegi() : Nesne("WebResourceRequest") {}
  SAHTE_YER("WebResourceRequest", 1)
  SAHTE_YER("WebResourceRequest", 3)
  SAHTE_YER("WebResourceRequest", 5) HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* a) override {
    *a = kopya(adres);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* a) override {
    *a = kopya(yontem);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Content(IStream** a) override {
    *a = nullptr;
    if (!govdeVar) return S_OK;
    if (kesik) {
      static KesikAkis k;
      k.veri = govde;
      k.konum = 0;
      k.kalan = *kesik;
      *a = &k;
      return S_OK;
    }
    IStream* akis = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &akis))) return E_FAIL;
    ULONG n = 0;
    akis->Write(govde.data(), static_cast<ULONG>(govde.size()), &n);
    LARGE_INTEGER bas{};
    akis->Seek(bas, STREAM_SEEK_SET, nullptr);
    *a = akis;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Headers(wv2::ICoreWebView2HttpRequestHeaders** a) override {
    *a = &basliklar;
    return S_OK;
  }
};

struct Erteleme : Nesne<wv2::ICoreWebView2Deferral> {
  Erteleme() : Nesne("Deferral") {}
  HRESULT STDMETHODCALLTYPE Complete() override {
    gunluk("Deferral.Complete");
    return S_OK;
  }
};

struct KaynakArgumanlari : Nesne<wv2::ICoreWebView2WebResourceRequestedEventArgs> {
  KaynakIstegi istek;
  Erteleme erteleme;
  KaynakArgumanlari() : Nesne("WebResourceRequestedEventArgs") {}
  SAHTE_YER("WebResourceRequestedEventArgs", 1)
  HRESULT STDMETHODCALLTYPE GetDeferral(wv2::ICoreWebView2Deferral** d) override {
    gunluk("WebResourceRequestedEventArgs.GetDeferral");
    *d = &erteleme;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Request(wv2::ICoreWebView2WebResourceRequest** a) override {
    *a = &istek;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Response(wv2::ICoreWebView2WebResourceResponse*) override {
    gunluk("WebResourceRequestedEventArgs.put_Response");
    return S_OK;
  }
};

struct KaynakYaniti : Nesne<wv2::ICoreWebView2WebResourceResponse> {
  KaynakYaniti() : Nesne("WebResourceResponse") {}
};

// The body address the program told the page (from the settling script of znGovde).
std::wstring govdeTaban;

// Whether the runtime shares buffers with pages (Environment12, ICoreWebView2_17).
bool paylasimVar() {
  static const bool var = ortam(L"ZENIRA_SAHTE_PAYLASIMSIZ").empty();
  return var;
}

// A shared buffer: memory of the double's own, as the host sees it until Close.
struct PaylasimliTampon : Nesne<wv2::ICoreWebView2SharedBuffer> {
  std::string bellek;
  bool kapali = false;
  explicit PaylasimliTampon(size_t n) : Nesne("SharedBuffer"), bellek(n, '\0') {}
  SAHTE_YER("SharedBuffer", 2)
  SAHTE_YER("SharedBuffer", 3)
  HRESULT STDMETHODCALLTYPE get_Size(UINT64* boy) override {
    *boy = bellek.size();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Buffer(BYTE** b) override {
    if (kapali) {
      gunluk("HATA kapali tampon kullanildi");
      return E_FAIL;
    }
    *b = reinterpret_cast<BYTE*>(bellek.data());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    gunluk("SharedBuffer.Close boy=" + std::to_string(bellek.size()));
    kapali = true;
    return S_OK;
  }
};

// A number, or a text, of a flat JSON object the host wrote (additionalDataAsJson).
std::string jsonAlani(const std::string& j, const std::string& ad) {
  size_t i = j.find("\"" + ad + "\":");
  if (i == std::string::npos) return "";
  i += ad.size() + 3;
  if (i < j.size() && j[i] == '"') {
    size_t son = j.find('"', i + 1);
    return son == std::string::npos ? "" : j.substr(i + 1, son - i - 1);
  }
  size_t son = j.find_first_of(",}", i);
  return j.substr(i, son == std::string::npos ? std::string::npos : son - i);
}

// FNV-1a of the bytes, for a log line that tells two documents apart.
std::string ozet(std::string_view b) {
  unsigned long long h = 1469598103934665603ull;
  for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
  char s[20];
  std::snprintf(s, sizeof s, "%016llx", h);
  return s;
}

// The writes the page asked room for, by their number: the body it will put there.
std::map<long long, std::string> yazilacaklar;
// What the page does once a buffer has reached it: the runtime's events come later, never
// inside the host's own call.
std::deque<std::wstring> sayfaIletileri;
void sayfaIletisiGonder(const std::wstring& metin);

struct WebView;
WebView& webview();
// Set by CreateCoreWebView2Controller. The steps that act as the user or the system send their
// window messages here.
HWND anaPencere = nullptr;

// What the page does after a navigation, one step per timer tick.
std::deque<std::wstring> adimlar;
UINT_PTR sayac = 0;
void CALLBACK adimAt(HWND, UINT, UINT_PTR, DWORD);

// Declared ahead because the navigation methods of WebView call it, while its own body needs the
// complete WebView type.
void sahneyiBaslat();
void pencereyiYaz(HWND h);

// The process's execution state as SetThreadExecutionState keeps it: asked without
// ES_CONTINUOUS, Wine answers it and keeps a continuous state as it was.
unsigned long yurutmeDurumu() { return static_cast<unsigned long>(::SetThreadExecutionState(0)); }

struct WebView : Nesne<wv2::ICoreWebView2_17> {
  Ayarlar ayarlar;
  wv2::ICoreWebView2WebMessageReceivedEventHandler* mesaj = nullptr;
  wv2::ICoreWebView2PermissionRequestedEventHandler* izin = nullptr;
  wv2::ICoreWebView2ProcessFailedEventHandler* surec = nullptr;
  wv2::ICoreWebView2WebResourceRequestedEventHandler* istek = nullptr;
  wv2::ICoreWebView2NewWindowRequestedEventHandler* yeniPencere = nullptr;
  std::vector<std::wstring> suzgecler;  // the filters of resource requests the program asked for
  // Whether a request to the address goes to the program's handler.
  bool suzgeceUyar(const std::wstring& adres) const {
    for (const auto& s : suzgecler)
      if (!s.empty() && adres.rfind(s.substr(0, s.size() - 1), 0) == 0) return true;
    return false;
  }
  std::wstring kaynak = L"about:blank";
  bool basladi = false;
  WebView() : Nesne("WebView") {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** n) override {
    gunluk("WebView.QueryInterface " + guid(iid));
    if (iid == IID_IUnknown || (iid == wv2::IID_ICoreWebView2_17 && paylasimVar())) {
      *n = static_cast<wv2::ICoreWebView2_17*>(this);
      return S_OK;
    }
    *n = nullptr;
    return E_NOINTERFACE;
  }
  SAHTE_YER("WebView", 55)
  SAHTE_YER("WebView", 56)
  SAHTE_YER("WebView", 57) SAHTE_YER("WebView", 58) SAHTE_YER("WebView", 59) SAHTE_YER("WebView", 60)
      SAHTE_YER("WebView", 61) SAHTE_YER("WebView", 62) SAHTE_YER("WebView", 63) SAHTE_YER("WebView", 64)
          SAHTE_YER("WebView", 65) SAHTE_YER("WebView", 66) SAHTE_YER("WebView", 67) SAHTE_YER("WebView", 68)
              SAHTE_YER("WebView", 69) SAHTE_YER("WebView", 70) SAHTE_YER("WebView", 71) SAHTE_YER("WebView", 72)
                  SAHTE_YER("WebView", 73) SAHTE_YER("WebView", 74) SAHTE_YER("WebView", 75) SAHTE_YER("WebView", 76)
                      SAHTE_YER("WebView", 77) SAHTE_YER("WebView", 78) SAHTE_YER("WebView", 79)
                          SAHTE_YER("WebView", 80) SAHTE_YER("WebView", 81) SAHTE_YER("WebView", 82)
                              SAHTE_YER("WebView", 83) SAHTE_YER("WebView", 84) SAHTE_YER("WebView", 85)
                                  SAHTE_YER("WebView", 86) SAHTE_YER("WebView", 87) SAHTE_YER("WebView", 88)
                                      SAHTE_YER("WebView", 89) SAHTE_YER("WebView", 90) SAHTE_YER("WebView", 91)
                                          SAHTE_YER("WebView", 92) SAHTE_YER("WebView", 93) SAHTE_YER("WebView", 94)
                                              SAHTE_YER("WebView", 95) SAHTE_YER("WebView", 96) SAHTE_YER("WebView", 97)
                                                  SAHTE_YER("WebView", 98) SAHTE_YER("WebView", 99)
                                                      SAHTE_YER("WebView", 100) SAHTE_YER("WebView", 101)
                                                          SAHTE_YER("WebView", 102) SAHTE_YER("WebView", 103)
                                                              SAHTE_YER("WebView", 104) SAHTE_YER("WebView", 105)
                                                                  SAHTE_YER("WebView", 106) SAHTE_YER("WebView", 107)
                                                                      SAHTE_YER("WebView", 108)
                                                                          SAHTE_YER("WebView", 109)
                                                                              SAHTE_YER("WebView", 110)
                                                                                  SAHTE_YER("WebView", 111)
                                                                                      SAHTE_YER("WebView", 112)
      // The page's part: a read-only buffer is an answer, read whole; a writable one is room
      // for a body, filled as TextEncoder.encodeInto would, then the host is told so.
      HRESULT STDMETHODCALLTYPE
      PostSharedBufferToScript(wv2::ICoreWebView2SharedBuffer* t, int erisim, LPCWSTR ekVeri) override {
    std::string ek = utf8(ekVeri ? ekVeri : L"");
    gunluk("WebView.PostSharedBufferToScript erisim=" + std::to_string(erisim) + " ek=" + ek);
    auto* tampon = static_cast<PaylasimliTampon*>(t);
    if (!tampon || tampon->kapali) {
      gunluk("HATA kapali tampon gonderildi");
      return E_INVALIDARG;
    }
    std::string tur = jsonAlani(ek, "tur"), no = jsonAlani(ek, "no");
    if (tur == "yanit") {
      size_t boy = std::min<size_t>(std::strtoull(jsonAlani(ek, "boy").c_str(), nullptr, 10), tampon->bellek.size());
      std::string_view b(tampon->bellek.data(), boy);
      gunluk("sayfa paylasimli yanit okur no=" + no + " durum=" + jsonAlani(ek, "durum") +
             " boy=" + std::to_string(boy) + " ozet=" + ozet(b) +
             (erisim == wv2::PAYLASIM_SALT_OKUMA ? " salt-okunur" : " YAZILIR") +
             " bas=" + kisa(utf16(std::string(b.substr(0, 60))).c_str()));
    } else if (tur == "yer") {
      std::string govde = yazilacaklar[std::atoll(no.c_str())];
      if (govde == "@doldurma") {  // a page that went before it filled the room
        gunluk("sayfa paylasimli tamponu doldurmaz no=" + no);
        return S_OK;
      }
      size_t n = std::min(govde.size(), tampon->bellek.size());
      std::memcpy(tampon->bellek.data(), govde.data(), n);
      gunluk("sayfa paylasimli tampona yazar no=" + no + " yazilan=" + std::to_string(n) +
             (erisim == wv2::PAYLASIM_OKUMA_YAZMA ? " yazilir" : " SALT-OKUNUR"));
      sayfaIletisiGonder(L"zn-govde\n{\"no\":" + utf16(no) + L",\"belge\":\"sahne\",\"tur\":\"dolu\",\"yazilan\":" +
                         std::to_wstring(n) + L",\"tam\":" + (n == govde.size() ? L"true" : L"false") + L"}");
    }
    return S_OK;
  }
  SAHTE_YER("WebView", 4)
  SAHTE_YER("WebView", 5)
  SAHTE_YER("WebView", 6)
  SAHTE_YER("WebView", 7)
  SAHTE_YER("WebView", 8)
  SAHTE_YER("WebView", 9) SAHTE_YER("WebView", 10) SAHTE_YER("WebView", 11) SAHTE_YER("WebView", 12)
      SAHTE_YER("WebView", 13) SAHTE_YER("WebView", 14) SAHTE_YER("WebView", 15) SAHTE_YER("WebView", 16)
          SAHTE_YER("WebView", 17) SAHTE_YER("WebView", 18) SAHTE_YER("WebView", 19) SAHTE_YER("WebView", 21)
              SAHTE_YER("WebView", 23) SAHTE_YER("WebView", 25) SAHTE_YER("WebView", 27) SAHTE_YER("WebView", 29)
                  SAHTE_YER("WebView", 30) SAHTE_YER("WebView", 32) SAHTE_YER("WebView", 33) SAHTE_YER("WebView", 34)
                      SAHTE_YER("WebView", 35) SAHTE_YER("WebView", 36) SAHTE_YER("WebView", 37)
                          SAHTE_YER("WebView", 38) SAHTE_YER("WebView", 39) SAHTE_YER("WebView", 40)
                              SAHTE_YER("WebView", 42) SAHTE_YER("WebView", 43) SAHTE_YER("WebView", 44)
                                  SAHTE_YER("WebView", 45) SAHTE_YER("WebView", 46) SAHTE_YER("WebView", 47)
                                      SAHTE_YER("WebView", 48) SAHTE_YER("WebView", 49) SAHTE_YER("WebView", 50)
                                          SAHTE_YER("WebView", 51) SAHTE_YER("WebView", 53) HRESULT STDMETHODCALLTYPE
      get_Settings(wv2::ICoreWebView2Settings** a) override {
    gunluk("WebView.get_Settings");
    *a = &ayarlar;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* a) override {
    gunluk("WebView.get_Source");
    *a = kopya(kaynak);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR adres) override {
    gunluk("WebView.Navigate " + kisa(adres));
    kaynak = adres ? adres : L"";
    // A document the program answers itself (its page text): asked of it as the runtime would.
    if (suzgeceUyar(kaynak) && istek) {
      static KaynakArgumanlari a;
      a.istek.yontem = L"GET";
      a.istek.adres = kaynak;
      a.istek.basliklar.koken.clear();
      a.istek.govdeVar = false;
      gunluk("belge istenir " + kisa(kaynak.c_str()));
      istek->Invoke(this, &a);
    }
    sahneyiBaslat();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) override {
    gunluk("WebView.NavigateToString " + kisa(html, 60) + " uzunluk=" + std::to_string(html ? wcslen(html) : 0));
    kaynak = L"about:blank";
    sahneyiBaslat();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_PermissionRequested(wv2::ICoreWebView2PermissionRequestedEventHandler* h,
                                                    wv2::EventRegistrationToken* t) override {
    gunluk("WebView.add_PermissionRequested");
    izin = h;
    if (t) t->value = 2;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(LPCWSTR betik, IUnknown* h) override {
    gunluk("WebView.AddScriptToExecuteOnDocumentCreated " + kisa(betik, 80) + (h ? " (isleyici)" : ""));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR betik, IUnknown* h) override {
    gunluk("WebView.ExecuteScript " + kisa(betik) + (h ? " (isleyici)" : ""));
    // The answer of znGovde: the body address, which the scene's requests go to.
    std::wstring b = betik ? betik : L"";
    size_t i = b.find(L".resolve(\"https://");
    if (i != std::wstring::npos) {
      size_t bas = i + 10, son = b.find(L'"', bas);
      if (son != std::wstring::npos) govdeTaban = b.substr(bas, son - bas);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_WebResourceRequested(wv2::ICoreWebView2WebResourceRequestedEventHandler* h,
                                                     wv2::EventRegistrationToken* t) override {
    gunluk("WebView.add_WebResourceRequested");
    istek = h;
    if (t) t->value = 4;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR adres, int baglam) override {
    gunluk("WebView.AddWebResourceRequestedFilter " + kisa(adres) + " baglam=" + std::to_string(baglam));
    suzgecler.push_back(adres ? adres : L"");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(wv2::ICoreWebView2ProcessFailedEventHandler* h,
                                              wv2::EventRegistrationToken* t) override {
    gunluk("WebView.add_ProcessFailed");
    surec = h;
    if (t) t->value = 3;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_NewWindowRequested(wv2::ICoreWebView2NewWindowRequestedEventHandler* h,
                                                   wv2::EventRegistrationToken* t) override {
    gunluk("WebView.add_NewWindowRequested");
    yeniPencere = h;
    if (t) t->value = 5;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reload() override {
    gunluk("WebView.Reload");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(wv2::ICoreWebView2WebMessageReceivedEventHandler* h,
                                                   wv2::EventRegistrationToken* t) override {
    gunluk("WebView.add_WebMessageReceived");
    mesaj = h;
    if (t) t->value = 1;
    return S_OK;
  }
};

// The one view of the process, built on first use. The controller hands it to the program and the
// steps act on the same object, so handlers registered through one are seen by the other.
WebView& webview() {
  static WebView w;
  return w;
}

// Facts about the window the controller is made for, as the window shows them.
void pencereyiYaz(HWND h) {
  wchar_t sinif[64] = {}, baslik[256] = {};
  ::GetClassNameW(h, sinif, 64);
  ::GetWindowTextW(h, baslik, 256);
  WINDOWPLACEMENT p{};
  p.length = sizeof p;
  ::GetWindowPlacement(h, &p);
  ::RECT r{};
  ::GetWindowRect(h, &r);
  char s[256];
  std::snprintf(s, sizeof s, "pencere gorunur=%d sinif=", ::IsWindowVisible(h) ? 1 : 0);
  std::string satir = s + utf8(sinif) + " baslik=" + utf8(baslik);
  std::snprintf(s, sizeof s, " simge=%d showCmd=%u normal=[%ld,%ld,%ld,%ld] dikdortgen=[%ld,%ld,%ld,%ld]",
                ::GetClassLongPtrW(h, GCLP_HICON) ? 1 : 0, p.showCmd, p.rcNormalPosition.left, p.rcNormalPosition.top,
                p.rcNormalPosition.right, p.rcNormalPosition.bottom, r.left, r.top, r.right, r.bottom);
  satir += s;
  std::snprintf(s, sizeof s, " cerceve=%d uyanik=%lx",
                (::GetWindowLongPtrW(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION ? 1 : 0, yurutmeDurumu());
  gunluk(satir + s);
}

struct Denetci : Nesne<wv2::ICoreWebView2Controller> {
  Denetci() : Nesne("Controller") {}
  SAHTE_YER("Controller", 0)
  SAHTE_YER("Controller", 1)
  SAHTE_YER("Controller", 2)
  SAHTE_YER("Controller", 4)
  SAHTE_YER("Controller", 5)
  SAHTE_YER("Controller", 6)
  SAHTE_YER("Controller", 7) SAHTE_YER("Controller", 8) SAHTE_YER("Controller", 10) SAHTE_YER("Controller", 11)
      SAHTE_YER("Controller", 12) SAHTE_YER("Controller", 13) SAHTE_YER("Controller", 14) SAHTE_YER("Controller", 15)
          SAHTE_YER("Controller", 16) SAHTE_YER("Controller", 17) SAHTE_YER("Controller", 18)
              SAHTE_YER("Controller", 19) SAHTE_YER("Controller", 21) HRESULT STDMETHODCALLTYPE
      put_Bounds(RECT r) override {
    char s[128];
    std::snprintf(s, sizeof s, "Controller.put_Bounds [%ld,%ld,%ld,%ld]", r.left, r.top, r.right, r.bottom);
    gunluk(s);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveFocus(int neden) override {
    gunluk("Controller.MoveFocus " + std::to_string(neden));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override {
    gunluk("Controller.NotifyParentWindowPositionChanged");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(wv2::ICoreWebView2** w) override {
    gunluk("Controller.get_CoreWebView2");
    *w = &webview();
    return S_OK;
  }
};

Denetci denetci;
// The two handlers wait here between the create call and the timer that completes it. There is one
// place for each, so a second create call before the completion would replace the first handler.
wv2::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* denetciIsleyici = nullptr;
wv2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* ortamIsleyici = nullptr;

// Completions arrive later, while the UI thread dispatches messages, as WebView2 does.
// A failure code the completion arrives with (hexadecimal in the variable); 0: none.
HRESULT sonucKodu(const wchar_t* degisken) {
  std::wstring k = ortam(degisken);
  return k.empty() ? S_OK : static_cast<HRESULT>(std::wcstoul(k.c_str(), nullptr, 16));
}

void CALLBACK denetciHazir(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  pencereyiYaz(anaPencere);
  if (HRESULT kod = sonucKodu(L"ZENIRA_SAHTE_DENETCI_SONUCU"); FAILED(kod)) {
    char s[96];
    std::snprintf(s, sizeof s, "ControllerCompletedHandler.Invoke %08lx", static_cast<unsigned long>(kod));
    gunluk(s);
    denetciIsleyici->Invoke(kod, nullptr);
    return;
  }
  gunluk("ControllerCompletedHandler.Invoke");
  denetciIsleyici->Invoke(S_OK, &denetci);
}

struct Ortam : Nesne<wv2::ICoreWebView2Environment12> {
  Ortam() : Nesne("Environment") {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** n) override {
    gunluk("Environment.QueryInterface " + guid(iid));
    if (iid == IID_IUnknown || (iid == wv2::IID_ICoreWebView2Environment12 && paylasimVar())) {
      *n = static_cast<wv2::ICoreWebView2Environment12*>(this);
      return S_OK;
    }
    *n = nullptr;
    return E_NOINTERFACE;
  }
  SAHTE_YER("Environment", 2)
  SAHTE_YER("Environment", 3)
  SAHTE_YER("Environment", 4) SAHTE_YER("Environment", 5) SAHTE_YER("Environment", 6) SAHTE_YER("Environment", 7)
      SAHTE_YER("Environment", 8) SAHTE_YER("Environment", 9) SAHTE_YER("Environment", 10) SAHTE_YER("Environment", 11)
          SAHTE_YER("Environment", 12) SAHTE_YER("Environment", 13) SAHTE_YER("Environment", 14)
              SAHTE_YER("Environment", 15) SAHTE_YER("Environment", 16) SAHTE_YER("Environment", 17)
                  SAHTE_YER("Environment", 18) SAHTE_YER("Environment", 19)
                      SAHTE_YER("Environment", 20) HRESULT STDMETHODCALLTYPE
      CreateSharedBuffer(UINT64 boy, wv2::ICoreWebView2SharedBuffer** t) override {
    gunluk("Environment.CreateSharedBuffer boy=" + std::to_string(boy) + " bellek=" + bellek());
    if (!t) return E_POINTER;
    *t = new PaylasimliTampon(static_cast<size_t>(boy));  // lives as long as the process, as the double's objects do
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND h, wv2::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* isleyici) override {
    gunluk("Environment.CreateCoreWebView2Controller");
    // ZENIRA_SAHTE_DENETCI_KODU: refuse at once with this code (hexadecimal); nothing completes.
    std::wstring red = ortam(L"ZENIRA_SAHTE_DENETCI_KODU");
    if (!red.empty()) return static_cast<HRESULT>(std::wcstoul(red.c_str(), nullptr, 16));
    anaPencere = h;
    denetciIsleyici = isleyici;
    void* n = nullptr;
    if (isleyici->QueryInterface(wv2::IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, &n) != S_OK ||
        n != isleyici)
      gunluk("HATA denetci isleyicisi kendi arayuzunu vermiyor");
    ::SetTimer(nullptr, 0, 20, denetciHazir);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* icerik, int durum, LPCWSTR neden, LPCWSTR basliklar,
                                                      wv2::ICoreWebView2WebResourceResponse** yanit) override {
    // Read as the runtime would, in pieces, keeping only the beginning: what the process
    // holds meanwhile is the host's.
    std::string ozelBellek = bellek();
    std::string govde;
    size_t uzunluk = 0;
    if (icerik) {
      STATSTG st{};
      if (SUCCEEDED(icerik->Stat(&st, STATFLAG_NONAME)))
        gunluk("yanit akisi boyu=" + std::to_string(st.cbSize.QuadPart));
      char t[65536];
      ULONG n = 0;
      HRESULT k;
      while (SUCCEEDED(k = icerik->Read(t, sizeof t, &n)) && n) {
        if (govde.size() < 200) govde.append(t, std::min<size_t>(n, 200 - govde.size()));
        uzunluk += n;
        if (k == S_FALSE) break;
      }
      LARGE_INTEGER bas{};
      icerik->Seek(bas, STREAM_SEEK_SET, nullptr);
    }
    std::wstring b = basliklar ? basliklar : L"";
    for (size_t i; (i = b.find(L"\r\n")) != std::wstring::npos;) b.replace(i, 2, L" | ");
    gunluk("Environment.CreateWebResourceResponse durum=" + std::to_string(durum) + " neden=" + kisa(neden) +
           " basliklar=" + kisa(b.c_str()) + " uzunluk=" + std::to_string(uzunluk) + " bellek=" + ozelBellek +
           " govde=" + kisa(utf16(govde.substr(0, 200)).c_str()));
    static KaynakYaniti y;
    *yanit = &y;
    return S_OK;
  }
};

Ortam ortamNesnesi;

void CALLBACK ortamHazir(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  if (HRESULT kod = sonucKodu(L"ZENIRA_SAHTE_ORTAM_SONUCU"); FAILED(kod)) {
    char s[96];
    std::snprintf(s, sizeof s, "EnvironmentCompletedHandler.Invoke %08lx", static_cast<unsigned long>(kod));
    gunluk(s);
    ortamIsleyici->Invoke(kod, nullptr);
    return;
  }
  gunluk("EnvironmentCompletedHandler.Invoke");
  ortamIsleyici->Invoke(S_OK, &ortamNesnesi);
}

// Builds the queue in a fixed order: the lines of the message file, then the permission requests,
// then the closing of the window. Steps are strings whose first letter tells adimAt what to do.
void sahneyiBaslat() {
  if (webview().basladi) return;
  webview().basladi = true;
  std::wstring dosya = ortam(L"ZENIRA_SAHTE_MESAJLAR");
  if (!dosya.empty()) {
    HANDLE f = ::CreateFileW(dosya.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
      std::string icerik;
      char t[65536];
      DWORD n = 0;
      while (::ReadFile(f, t, sizeof t, &n, nullptr) && n) icerik.append(t, n);
      ::CloseHandle(f);
      size_t bas = 0;
      // Splits at line feeds, drops a trailing carriage return and skips empty lines. A last line
      // without a line feed counts too: son becomes the size, and bas then passes it and ends the
      // loop.
      while (bas < icerik.size()) {
        size_t son = icerik.find('\n', bas);
        if (son == std::string::npos) son = icerik.size();
        std::string satir = icerik.substr(bas, son - bas);
        if (!satir.empty() && satir.back() == '\r') satir.pop_back();
        // A line starting with { is a page message (m), anything else a scene step (a). So {"x":1}
        // is queued as m{"x":1} and tasi as atasi; adimAt removes the letter again.
        if (!satir.empty()) adimlar.push_back((satir[0] == '{' ? L"m" : L"a") + utf16(satir));
        bas = son + 1;
      }
    }
  }
  std::wstring izinler = ortam(L"ZENIRA_SAHTE_IZINLER");
  for (size_t i = 0; i < izinler.size();) {
    size_t j = izinler.find(L',', i);
    if (j == std::wstring::npos) j = izinler.size();
    // Empty entries are skipped: "1,,3" queues i1 and i3.
    if (j > i) adimlar.push_back(L"i" + izinler.substr(i, j - i));
    i = j + 1;
  }
  std::wstring kapat = ortam(L"ZENIRA_SAHTE_KAPAT_MS");
  // This has to be the last step, because adimAt stops the step timer when it meets it and would
  // leave later steps in the queue.
  if (!kapat.empty()) adimlar.push_back(L"k" + kapat);
  // A timer without a window calls adimAt from this thread's message dispatch, every 300 ms, so
  // the handlers run on the thread that navigated and only while it pumps messages.
  if (!adimlar.empty()) sayac = ::SetTimer(nullptr, 0, 300, adimAt);
}

// A step of the scene other than a page message, as the user or the runtime would do it:
//   surec <kind>  a process of the browser ends (ProcessFailed)
//   tasi          the user starts moving the window (the system's modal move loop);
//                 the steps after it run while the loop does, as its timers fire
//   birak         the user ends the move (Esc)
//   dpi           the window is moved to a monitor at 200 % (WM_DPICHANGED)
//   yenipencere <address> [n]
//                 the page asks for a new window at the address (window.open, a link
//                 clicked with Ctrl or the middle button), n times in a row at once
//   bekle <ms>    nothing happens for that long
//   pencere       the window as it stands (its line)
void yeniPencereIste(const std::wstring& adres) {
  WebView& w = webview();
  static YeniPencereArgumanlari a;
  a.adres = adres;
  a.islendi = FALSE;
  gunluk("sayfa yeni pencere ister " + kisa(adres.c_str(), 120));
  if (w.yeniPencere) w.yeniPencere->Invoke(&w, &a);
  if (!a.islendi) {
    gunluk("motor kendi acilir penceresini acar " + kisa(adres.c_str(), 120));
    ::CreateWindowExW(0, L"STATIC", L"WebView2", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 480, 320, nullptr, nullptr,
                      nullptr, nullptr);
  }
}

void sahneAdimi(const std::wstring& adim) {
  WebView& w = webview();
  if (adim.rfind(L"surec ", 0) == 0) {
    static SurecArgumanlari s;
    s.tur = _wtoi(adim.c_str() + 6);
    gunluk("tarayici sureci biter " + std::to_string(s.tur));
    if (w.surec) w.surec->Invoke(&w, &s);
  } else if (adim == L"tasi") {
    gunluk("kullanici pencereyi tasimaya baslar");
    ::SendMessageW(anaPencere, WM_SYSCOMMAND, SC_MOVE, 0);
    gunluk("tasima bitti");
  } else if (adim == L"birak") {
    gunluk("kullanici tasimayi birakir");
    ::PostMessageW(anaPencere, WM_KEYDOWN, VK_ESCAPE, 0);
  } else if (adim == L"dpi") {
    ::RECT r{100, 100, 1300, 900};
    gunluk("pencere 200 % olcekli ekrana tasinir");
    ::SendMessageW(anaPencere, 0x02E0, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&r));
    pencereyiYaz(anaPencere);
  } else if (adim.rfind(L"yenipencere ", 0) == 0) {
    std::wstring k = adim.substr(12);
    size_t i = k.find(L' ');
    int kez = i == std::wstring::npos ? 1 : _wtoi(k.c_str() + i + 1);
    for (int n = 0; n < kez; ++n) yeniPencereIste(k.substr(0, i));
  } else if (adim == L"pencere") {
    pencereyiYaz(anaPencere);
  } else if (adim.rfind(L"bekle ", 0) == 0) {
    // The next steps wait: the timer starts again after the pause.
    UINT ms = static_cast<UINT>(_wtoi(adim.c_str() + 6));
    gunluk("bekle " + std::to_string(ms));
    ::KillTimer(nullptr, sayac);
    sayac = ::SetTimer(nullptr, 0, ms, [](HWND, UINT, UINT_PTR t, DWORD) {
      ::KillTimer(nullptr, t);
      sayac = ::SetTimer(nullptr, 0, 300, adimAt);
    });
  } else if (adim.rfind(L"govde ", 0) == 0) {
    // govde <method> <address, or a path after the body address> <Origin, or -> [<body>]:
    // the page asks the body address; the request goes through the filter when it matches.
    // The body may be @buyuk (one byte past 40 MiB), @tam (exactly 40 MiB) or
    // @kesik<N> <body> (its stream fails after N bytes).
    std::wstring k = adim.substr(6);
    auto parca = [&k]() {
      size_t i = k.find(L' ');
      std::wstring p = k.substr(0, i);
      k = i == std::wstring::npos ? L"" : k.substr(i + 1);
      return p;
    };
    static KaynakArgumanlari a;
    a.istek.yontem = parca();
    std::wstring adres = parca();
    a.istek.adres = adres.rfind(L"https://", 0) == 0 ? adres : govdeTaban + adres;
    std::wstring koken = parca();
    a.istek.basliklar.koken = koken == L"-" ? L"" : koken;
    a.istek.kesik.reset();
    if (k.rfind(L"@kesik", 0) == 0) {
      a.istek.kesik = static_cast<size_t>(_wtoi(k.c_str() + 6));
      parca();
    }
    a.istek.govdeVar = !k.empty();
    a.istek.govde = k == L"@buyuk" ? std::string(41943041, 'x') : k == L"@tam" ? std::string(41943040, 'x') : utf8(k);
    bool eslesir = w.suzgeceUyar(a.istek.adres);
    gunluk("sayfa govde ister " + utf8(a.istek.yontem) + " " + kisa(a.istek.adres.c_str(), 120) +
           (eslesir ? "" : " (suzgece uymaz)") + " bellek=" + bellek());
    if (eslesir && w.istek) w.istek->Invoke(&w, &a);
  } else if (adim.rfind(L"ileti ", 0) == 0) {
    // ileti <text>: a message of the shared buffers' road as any page may post it; $TABAN
    // is the body address.
    static MesajArgumanlari m;
    m.kaynak = w.kaynak;
    m.metin = L"zn-govde\n" + adim.substr(6);
    if (size_t i = m.metin.find(L"$TABAN"); i != std::wstring::npos) m.metin.replace(i, 6, govdeTaban);
    gunluk("sayfa iletir " + kisa(m.metin.c_str(), 120));
    if (w.mesaj) w.mesaj->Invoke(&w, &m);
  } else if (adim.rfind(L"paylasimli ", 0) == 0) {
    // paylasimli <method> <address, or a path after the body address> <document, or -> [<body>]:
    // the page's request over shared buffers, as pages/govde_paylasimli.js posts it; `-` is
    // the page itself. The body may be @buyuk (one byte past 40 MiB), or @doldurma: the page
    // never fills the room it is given.
    std::wstring k = adim.substr(11);
    auto parca = [&k]() {
      size_t i = k.find(L' ');
      std::wstring p = k.substr(0, i);
      k = i == std::wstring::npos ? L"" : k.substr(i + 1);
      return p;
    };
    static long long sira = 0;
    long long no = ++sira;
    std::wstring yontem = parca(), adres = parca(), belge = parca();
    if (adres.rfind(L"https://", 0) != 0) adres = govdeTaban + adres;
    std::string govde = k == L"@buyuk" ? std::string(41943041, 'x') : utf8(k);
    std::wstring ileti = L"zn-govde\n{\"no\":" + std::to_wstring(no) +
                         L",\"belge\":\"sahne\",\"tur\":\"iste\",\"adres\":\"" + adres + L"\",\"yontem\":\"" + yontem +
                         L"\"";
    if (yontem == L"POST") {
      yazilacaklar[no] = govde;
      ileti += L",\"boyut\":" + std::to_wstring(std::min<size_t>(govde.size() * 3, 41943044));
    }
    ileti += L"}";
    gunluk("sayfa paylasimli ister " + utf8(yontem) + " " + kisa(adres.c_str(), 120) + " no=" + std::to_string(no));
    static MesajArgumanlari m;
    m.kaynak = belge == L"-" ? w.kaynak : belge;
    m.metin = ileti;
    if (w.mesaj) w.mesaj->Invoke(&w, &m);
  } else {
    gunluk("HATA bilinmeyen adim " + utf8(adim));
  }
}

// A message the page posts in answer to the runtime's event: on a later tick, as the
// runtime delivers it.
void sayfaIletisiGonder(const std::wstring& metin) {
  sayfaIletileri.push_back(metin);
  ::SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR t, DWORD) {
    ::KillTimer(nullptr, t);
    if (sayfaIletileri.empty()) return;
    WebView& w = webview();
    static MesajArgumanlari m;
    m.kaynak = w.kaynak;
    m.metin = sayfaIletileri.front();
    sayfaIletileri.pop_front();
    gunluk("sayfa paylasimli iletir " + kisa(m.metin.c_str(), 160));
    if (w.mesaj) w.mesaj->Invoke(&w, &m);
  });
}

void CALLBACK adimAt(HWND, UINT, UINT_PTR id, DWORD) {
  // Without a closing step the timer ends itself on the first tick that finds the queue empty.
  if (adimlar.empty()) {
    ::KillTimer(nullptr, id);
    return;
  }
  // The step is copied and removed before it runs. A "tasi" step stays inside its modal loop while
  // this function is called again by the timer; were the step still in the queue, it would be
  // started a second time.
  std::wstring a = adimlar.front();
  adimlar.pop_front();
  WebView& w = webview();
  if (a[0] == L'm') {
    static MesajArgumanlari m;
    // The source is taken when the message is posted, so it names the page of the latest
    // navigation.
    m.kaynak = w.kaynak;
    m.metin = a.substr(1);
    gunluk("sayfa mesaj gonderir " + kisa(m.metin.c_str()));
    if (w.mesaj) w.mesaj->Invoke(&w, &m);
  } else if (a[0] == L'i') {
    static IzinArgumanlari i;
    i.adres = w.kaynak;
    i.tur = _wtoi(a.c_str() + 1);
    gunluk("sayfa izin ister " + std::to_string(i.tur));
    if (w.izin) w.izin->Invoke(&w, &i);
  } else if (a[0] == L'a') {
    sahneAdimi(a.substr(1));
  } else if (a[0] == L'k') {
    ::KillTimer(nullptr, id);
    // The closing delay starts here, after the other steps, and not at the navigation. A value of
    // zero or one that is not a number becomes 1 ms.
    UINT bekle = static_cast<UINT>(_wtoi(a.c_str() + 1));
    ::SetTimer(nullptr, 0, bekle ? bekle : 1, [](HWND, UINT, UINT_PTR t, DWORD) {
      ::KillTimer(nullptr, t);
      // The last description of the window, taken before the program can react to the close
      // request.
      pencereyiYaz(anaPencere);
      gunluk("kullanici pencereyi kapatir (WM_CLOSE)");
      ::PostMessageW(anaPencere, WM_CLOSE, 0, 0);
    });
  }
}

}  // namespace

// Reports the runtime version from the environment, with a fixed default when none is set. The
// folder argument is logged as given or not given, and does not change the answer.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(LPCWSTR klasor, LPWSTR* surum) {
  std::wstring s = ortam(L"ZENIRA_SAHTE_SURUM");
  if (s.empty()) s = L"120.0.2210.91";
  gunluk("GetAvailableCoreWebView2BrowserVersionString klasor=" + std::string(klasor ? "var" : "yok") + " -> " +
         utf8(s));
  // Plays a machine without the runtime: the version is null and the code is a failure, so the
  // program's path for a missing runtime can be tested.
  if (s == L"yok") {
    *surum = nullptr;
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  *surum = kopya(s);
  return S_OK;
}

// Logs what the program passed and stores the handler; ortamHazir delivers the environment from a
// timer about 20 ms later. From there the program asks for the controller, then the view, and its
// first navigation starts the scene.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    LPCWSTR klasor, LPCWSTR veriKlasoru, IUnknown* secenekler,
    wv2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* isleyici) {
  gunluk("CreateCoreWebView2EnvironmentWithOptions klasor=" + std::string(klasor ? "var" : "yok") +
         " veri=" + kisa(veriKlasoru) + " secenekler=" + (secenekler ? "var" : "yok"));
  // The variables are read at this moment, so the log shows them only if the program set them
  // before this call.
  gunluk("ortam WEBVIEW2_DEFAULT_BACKGROUND_COLOR=" + utf8(ortam(L"WEBVIEW2_DEFAULT_BACKGROUND_COLOR")));
  gunluk("ortam WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS=" + utf8(ortam(L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS")));
  // The check comes after the logging, so a call without a handler still leaves its lines in the
  // log.
  if (!isleyici) return E_POINTER;
  void* n = nullptr;
  if (isleyici->QueryInterface(wv2::IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, &n) != S_OK ||
      n != isleyici)
    gunluk("HATA ortam isleyicisi kendi arayuzunu vermiyor");
  ortamIsleyici = isleyici;
  ::SetTimer(nullptr, 0, 20, ortamHazir);
  return S_OK;
}

// The last line: the execution state the process leaves with.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD neden, LPVOID) {
  if (neden == DLL_PROCESS_DETACH) {
    char s[64];
    std::snprintf(s, sizeof s, "surec biter uyanik=%lx", yurutmeDurumu());
    gunluk(s);
  }
  return TRUE;
}
