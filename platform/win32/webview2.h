// Our declarations of the few WebView2 COM interfaces the program calls. Slots
// that come before a method we call, and that we never call, are placeholders
// ("yer" + slot number) so that every method we call sits at its place in the
// table; interfaces end after the last slot we call. IIDs of the interfaces we
// ask for by QueryInterface or answer as a handler.
#pragma once

#include <windows.h>

namespace wv2 {

// A slot we never call. A test double implements it by reporting the call.
#define ZN_YER(n) virtual HRESULT STDMETHODCALLTYPE yer##n() = 0;

struct EventRegistrationToken {
  __int64 value;
};

// COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC
inline constexpr int ODAK_PROGRAMLA = 0;

struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2Settings;
struct ICoreWebView2WebMessageReceivedEventArgs;
struct ICoreWebView2PermissionRequestedEventArgs;
struct ICoreWebView2ProcessFailedEventArgs;
struct ICoreWebView2WebResourceRequestedEventArgs;
struct ICoreWebView2WebResourceResponse;
struct ICoreWebView2Deferral;

// COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL: a filter for requests of every kind.
inline constexpr int KAYNAK_HEPSI = 0;

inline const IID IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler = {
    0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
inline const IID IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler = {
    0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
inline const IID IID_ICoreWebView2WebMessageReceivedEventHandler = {
    0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
inline const IID IID_ICoreWebView2PermissionRequestedEventHandler = {
    0x15e1c6a3, 0xc72a, 0x4df3, {0x91, 0xd7, 0xd0, 0x97, 0xfb, 0xec, 0x6b, 0xfd}};
inline const IID IID_ICoreWebView2ProcessFailedEventHandler = {
    0x79e0aea4, 0x990b, 0x42d9, {0xaa, 0x1d, 0x0f, 0xcc, 0x2e, 0x5b, 0xc7, 0xf1}};
inline const IID IID_ICoreWebView2WebResourceRequestedEventHandler = {
    0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
inline const IID IID_ICoreWebView2Settings = {
    0xe562e4f0, 0xd7fa, 0x43ac, {0x8d, 0x71, 0xc0, 0x51, 0x50, 0x49, 0x9f, 0x00}};
inline const IID IID_ICoreWebView2Settings3 = {
    0xfdb5ab74, 0xaf33, 0x4854, {0x84, 0xf0, 0x0a, 0x63, 0x1d, 0xeb, 0x5e, 0xba}};
inline const IID IID_ICoreWebView2Settings6 = {
    0x11cb3acd, 0x9bc8, 0x43b8, {0x83, 0xbf, 0xf4, 0x07, 0x53, 0x71, 0x4f, 0x87}};

// ---- The handlers the program gives to WebView2 ----

struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT kod, ICoreWebView2Environment* ortam) = 0;
};

struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT kod, ICoreWebView2Controller* denetci) = 0;
};

struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* gonderen, ICoreWebView2WebMessageReceivedEventArgs* a) = 0;
};

struct ICoreWebView2PermissionRequestedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* gonderen, ICoreWebView2PermissionRequestedEventArgs* a) = 0;
};

struct ICoreWebView2ProcessFailedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* gonderen, ICoreWebView2ProcessFailedEventArgs* a) = 0;
};

struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* gonderen, ICoreWebView2WebResourceRequestedEventArgs* a) = 0;
};

// ---- The objects WebView2 gives to the program ----

struct ICoreWebView2Environment : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE
  CreateCoreWebView2Controller(HWND ana, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* isleyici) = 0;
  // `basliklar`: "Name: value" lines joined with CR LF.
  virtual HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* icerik, int durum, LPCWSTR neden,
                                                              LPCWSTR basliklar,
                                                              ICoreWebView2WebResourceResponse** yanit) = 0;
};

struct ICoreWebView2Controller : IUnknown {
  ZN_YER(0) ZN_YER(1) ZN_YER(2) virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT sinirlar) = 0;
  ZN_YER(4) ZN_YER(5) ZN_YER(6) ZN_YER(7) ZN_YER(8) virtual HRESULT STDMETHODCALLTYPE MoveFocus(int neden) = 0;
  ZN_YER(10)
  ZN_YER(11)
  ZN_YER(12)
  ZN_YER(13)
  ZN_YER(14) ZN_YER(15) ZN_YER(16) ZN_YER(17) ZN_YER(18) ZN_YER(19) virtual HRESULT STDMETHODCALLTYPE
      NotifyParentWindowPositionChanged() = 0;
  ZN_YER(21)
  virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webView) = 0;
};

struct ICoreWebView2 : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** ayarlar) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* adres) = 0;
  virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR adres) = 0;
  virtual HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) = 0;
  ZN_YER(4)
  ZN_YER(5)
  ZN_YER(6)
  ZN_YER(7)
  ZN_YER(8) ZN_YER(9) ZN_YER(10) ZN_YER(11) ZN_YER(12) ZN_YER(13) ZN_YER(14) ZN_YER(15) ZN_YER(16) ZN_YER(17) ZN_YER(18)
      ZN_YER(19) virtual HRESULT STDMETHODCALLTYPE
      add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler* isleyici,
                              EventRegistrationToken* jeton) = 0;
  ZN_YER(21)
  virtual HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* isleyici,
                                                      EventRegistrationToken* jeton) = 0;
  ZN_YER(23)
  // The completion handler is an ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler; we pass none.
  virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(LPCWSTR betik, IUnknown* isleyici) = 0;
  ZN_YER(25)
  // The completion handler is an ICoreWebView2ExecuteScriptCompletedHandler; we pass none.
  virtual HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR betik, IUnknown* isleyici) = 0;
  ZN_YER(27)
  virtual HRESULT STDMETHODCALLTYPE Reload() = 0;
  ZN_YER(29)
  ZN_YER(30)
  virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* isleyici,
                                                           EventRegistrationToken* jeton) = 0;
  ZN_YER(32)
  ZN_YER(33)
  ZN_YER(34)
  ZN_YER(35) ZN_YER(36) ZN_YER(37) ZN_YER(38) ZN_YER(39) ZN_YER(40) ZN_YER(41) ZN_YER(42) ZN_YER(43) ZN_YER(44)
      ZN_YER(45) ZN_YER(46) ZN_YER(47) ZN_YER(48) ZN_YER(49) ZN_YER(50) ZN_YER(51) virtual HRESULT STDMETHODCALLTYPE
      add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* isleyici,
                               EventRegistrationToken* jeton) = 0;
  ZN_YER(53)
  virtual HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR adres, int baglam) = 0;
};

struct ICoreWebView2Settings : IUnknown {
  ZN_YER(0)
  ZN_YER(1)
  ZN_YER(2)
  ZN_YER(3) ZN_YER(4) ZN_YER(5) ZN_YER(6) virtual HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL deger) = 0;
  ZN_YER(8)
  virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL deger) = 0;
  ZN_YER(10)
  virtual HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL deger) = 0;
  ZN_YER(12) ZN_YER(13) ZN_YER(14) virtual HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL deger) = 0;
};

// Reached by QueryInterface; runtimes from version 100 on have it.
struct ICoreWebView2Settings3 : ICoreWebView2Settings {
  ZN_YER(16)
  ZN_YER(17)
  ZN_YER(18)
  ZN_YER(19) ZN_YER(20) virtual HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL deger) = 0;
};

struct ICoreWebView2Settings6 : ICoreWebView2Settings3 {
  ZN_YER(22)
  ZN_YER(23)
  ZN_YER(24)
  ZN_YER(25)
  ZN_YER(26) ZN_YER(27) ZN_YER(28) virtual HRESULT STDMETHODCALLTYPE put_IsSwipeNavigationEnabled(BOOL deger) = 0;
};

struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* adres) = 0;
  ZN_YER(1)
  virtual HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* metin) = 0;
};

struct ICoreWebView2PermissionRequestedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* adres) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_PermissionKind(int* tur) = 0;
  ZN_YER(2) ZN_YER(3) virtual HRESULT STDMETHODCALLTYPE put_State(int durum) = 0;
};

// COREWEBVIEW2_PROCESS_FAILED_KIND comes as a 32-bit enumeration value.
struct ICoreWebView2ProcessFailedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(int* tur) = 0;
};

struct ICoreWebView2HttpRequestHeaders : IUnknown {
  // Fails when the request has no such header.
  virtual HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR ad, LPWSTR* deger) = 0;
};

struct ICoreWebView2WebResourceRequest : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* adres) = 0;
  ZN_YER(1)
  virtual HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* yontem) = 0;
  ZN_YER(3)
  // No body: null.
  virtual HRESULT STDMETHODCALLTYPE get_Content(IStream** icerik) = 0;
  ZN_YER(5)
  virtual HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** basliklar) = 0;
};

// Made by the environment and handed back whole; none of its methods is called.
struct ICoreWebView2WebResourceResponse : IUnknown {};

// Completes an event whose answer comes after its handler has returned.
struct ICoreWebView2Deferral : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Complete() = 0;
};

struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** istek) = 0;
  ZN_YER(1)
  virtual HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* yanit) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** erteleme) = 0;
};

#undef ZN_YER

// The two functions of WebView2Loader.dll.
using CreateCoreWebView2EnvironmentWithOptions_t =
    HRESULT(STDAPICALLTYPE*)(LPCWSTR tarayiciKlasoru, LPCWSTR veriKlasoru, IUnknown* secenekler,
                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* isleyici);
using GetAvailableCoreWebView2BrowserVersionString_t = HRESULT(STDAPICALLTYPE*)(LPCWSTR tarayiciKlasoru, LPWSTR* surum);

}  // namespace wv2
