// Our declarations of the few WebView2 COM interfaces the program calls. Slots
// that come before a method we call, and that we never call, are placeholders
// ("yer" + slot number) so that every method we call sits at its place in the
// table; interfaces end after the last slot we call. IIDs of the interfaces we
// ask for by QueryInterface or answer as a handler.
//
// Every slot after IUnknown's three is declared through ZN_YER or ZN_YONTEM, in
// order, each with its number: the compiler checks the number against the place
// the declaration really takes (counted from the interface's ZN_ARAYUZ), and a
// method keeps its number as yuva_<name>, which tests/windows/webview2_abi.cpp
// compares with Microsoft's header where the SDK is given.
#pragma once

#include <windows.h>

namespace wv2 {

// `ilk`: the slot the interface's own slots start at (0 after IUnknown, the base's
// count after a base of ours).
#define ZN_ARAYUZ(ilk) static constexpr int zn_ilk = (ilk), zn_sayac = __COUNTER__
#define ZN_SIRA(n, ne) static_assert(__COUNTER__ - zn_sayac - 1 + zn_ilk == (n), ne " is not in slot " #n);
// A slot we never call. A test double implements it by reporting the call.
#define ZN_YER(n) ZN_SIRA(n, "placeholder") virtual HRESULT STDMETHODCALLTYPE yer##n() = 0
#define ZN_YONTEM(n, ad, ...)                           \
  ZN_SIRA(n, #ad) static constexpr int yuva_##ad = (n); \
  virtual HRESULT STDMETHODCALLTYPE ad(__VA_ARGS__) = 0
// After the last slot: how many the interface has, where a derived one starts.
#define ZN_SON static constexpr int zn_yuvalar = __COUNTER__ - zn_sayac - 1 + zn_ilk

// The add_ methods write one of these through `jeton`. The matching remove_ methods fall in
// placeholder slots, so nothing declared here takes a token back. It must stay 64 bits wide,
// because the runtime writes that much.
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
struct ICoreWebView2NewWindowRequestedEventArgs;
struct ICoreWebView2Deferral;

// COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL: a filter for requests of every kind.
inline constexpr int KAYNAK_HEPSI = 0;

inline constexpr IID IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler = {
    0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
inline constexpr IID IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler = {
    0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
inline constexpr IID IID_ICoreWebView2WebMessageReceivedEventHandler = {
    0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
inline constexpr IID IID_ICoreWebView2PermissionRequestedEventHandler = {
    0x15e1c6a3, 0xc72a, 0x4df3, {0x91, 0xd7, 0xd0, 0x97, 0xfb, 0xec, 0x6b, 0xfd}};
inline constexpr IID IID_ICoreWebView2ProcessFailedEventHandler = {
    0x79e0aea4, 0x990b, 0x42d9, {0xaa, 0x1d, 0x0f, 0xcc, 0x2e, 0x5b, 0xc7, 0xf1}};
inline constexpr IID IID_ICoreWebView2WebResourceRequestedEventHandler = {
    0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
inline constexpr IID IID_ICoreWebView2NewWindowRequestedEventHandler = {
    0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
inline constexpr IID IID_ICoreWebView2Settings = {
    0xe562e4f0, 0xd7fa, 0x43ac, {0x8d, 0x71, 0xc0, 0x51, 0x50, 0x49, 0x9f, 0x00}};
inline constexpr IID IID_ICoreWebView2Settings3 = {
    0xfdb5ab74, 0xaf33, 0x4854, {0x84, 0xf0, 0x0a, 0x63, 0x1d, 0xeb, 0x5e, 0xba}};
inline constexpr IID IID_ICoreWebView2Settings6 = {
    0x11cb3acd, 0x9bc8, 0x43b8, {0x83, 0xbf, 0xf4, 0x07, 0x53, 0x71, 0x4f, 0x87}};
// Shared buffers: runtimes from version 114 on have them.
inline constexpr IID IID_ICoreWebView2Environment12 = {
    0xf503db9b, 0x739f, 0x48dd, {0xb1, 0x51, 0xfd, 0xfc, 0xf2, 0x53, 0xf5, 0x4e}};
inline constexpr IID IID_ICoreWebView2_17 = {
    0x702e75d4, 0xfd44, 0x434d, {0x9d, 0x70, 0x1a, 0x68, 0xa6, 0xb1, 0x19, 0x2a}};
inline constexpr IID IID_ICoreWebView2SharedBuffer = {
    0xb747a495, 0x0c6f, 0x449e, {0x97, 0xb8, 0x2f, 0x81, 0xe9, 0xd6, 0xab, 0x43}};

// COREWEBVIEW2_SHARED_BUFFER_ACCESS: what script may do with a buffer posted to it.
inline constexpr int PAYLASIM_SALT_OKUMA = 0;
inline constexpr int PAYLASIM_OKUMA_YAZMA = 1;

// ---- The handlers the program gives to WebView2 ----

struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, Invoke, HRESULT kod, ICoreWebView2Environment* ortam);
  ZN_SON;
};

struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, Invoke, HRESULT kod, ICoreWebView2Controller* denetci);
  ZN_SON;
};

struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, Invoke, ICoreWebView2* gonderen, ICoreWebView2WebMessageReceivedEventArgs* a);
  ZN_SON;
};

struct ICoreWebView2PermissionRequestedEventHandler : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, Invoke, ICoreWebView2* gonderen, ICoreWebView2PermissionRequestedEventArgs* a);
  ZN_SON;
};

struct ICoreWebView2ProcessFailedEventHandler : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, Invoke, ICoreWebView2* gonderen, ICoreWebView2ProcessFailedEventArgs* a);
  ZN_SON;
};

struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, Invoke, ICoreWebView2* gonderen, ICoreWebView2WebResourceRequestedEventArgs* a);
  ZN_SON;
};

struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, Invoke, ICoreWebView2* gonderen, ICoreWebView2NewWindowRequestedEventArgs* a);
  ZN_SON;
};

// ---- The objects WebView2 gives to the program ----

struct ICoreWebView2Environment : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, CreateCoreWebView2Controller, HWND ana,
            ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* isleyici);
  // `basliklar`: "Name: value" lines joined with CR LF.
  ZN_YONTEM(1, CreateWebResourceResponse, IStream* icerik, int durum, LPCWSTR neden, LPCWSTR basliklar,
            ICoreWebView2WebResourceResponse** yanit);
  ZN_SON;
};

struct ICoreWebView2Controller : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YER(0);
  ZN_YER(1);
  ZN_YER(2);
  ZN_YONTEM(3, put_Bounds, RECT sinirlar);
  ZN_YER(4);
  ZN_YER(5);
  ZN_YER(6);
  ZN_YER(7);
  ZN_YER(8);
  ZN_YONTEM(9, MoveFocus, int neden);
  ZN_YER(10);
  ZN_YER(11);
  ZN_YER(12);
  ZN_YER(13);
  ZN_YER(14);
  ZN_YER(15);
  ZN_YER(16);
  ZN_YER(17);
  ZN_YER(18);
  ZN_YER(19);
  ZN_YONTEM(20, NotifyParentWindowPositionChanged);
  ZN_YER(21);
  ZN_YONTEM(22, get_CoreWebView2, ICoreWebView2** webView);
  ZN_SON;
};

struct ICoreWebView2 : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, get_Settings, ICoreWebView2Settings** ayarlar);
  ZN_YONTEM(1, get_Source, LPWSTR* adres);
  ZN_YONTEM(2, Navigate, LPCWSTR adres);
  ZN_YONTEM(3, NavigateToString, LPCWSTR html);
  ZN_YER(4);
  ZN_YER(5);
  ZN_YER(6);
  ZN_YER(7);
  ZN_YER(8);
  ZN_YER(9);
  ZN_YER(10);
  ZN_YER(11);
  ZN_YER(12);
  ZN_YER(13);
  ZN_YER(14);
  ZN_YER(15);
  ZN_YER(16);
  ZN_YER(17);
  ZN_YER(18);
  ZN_YER(19);
  ZN_YONTEM(20, add_PermissionRequested, ICoreWebView2PermissionRequestedEventHandler* isleyici,
            EventRegistrationToken* jeton);
  ZN_YER(21);
  ZN_YONTEM(22, add_ProcessFailed, ICoreWebView2ProcessFailedEventHandler* isleyici, EventRegistrationToken* jeton);
  ZN_YER(23);
  // The completion handler is an ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler; we pass none.
  ZN_YONTEM(24, AddScriptToExecuteOnDocumentCreated, LPCWSTR betik, IUnknown* isleyici);
  ZN_YER(25);
  // The completion handler is an ICoreWebView2ExecuteScriptCompletedHandler; we pass none.
  ZN_YONTEM(26, ExecuteScript, LPCWSTR betik, IUnknown* isleyici);
  ZN_YER(27);
  ZN_YONTEM(28, Reload);
  ZN_YER(29);
  ZN_YER(30);
  ZN_YONTEM(31, add_WebMessageReceived, ICoreWebView2WebMessageReceivedEventHandler* isleyici,
            EventRegistrationToken* jeton);
  ZN_YER(32);
  ZN_YER(33);
  ZN_YER(34);
  ZN_YER(35);
  ZN_YER(36);
  ZN_YER(37);
  ZN_YER(38);
  ZN_YER(39);
  ZN_YER(40);
  ZN_YONTEM(41, add_NewWindowRequested, ICoreWebView2NewWindowRequestedEventHandler* isleyici,
            EventRegistrationToken* jeton);
  ZN_YER(42);
  ZN_YER(43);
  ZN_YER(44);
  ZN_YER(45);
  ZN_YER(46);
  ZN_YER(47);
  ZN_YER(48);
  ZN_YER(49);
  ZN_YER(50);
  ZN_YER(51);
  ZN_YONTEM(52, add_WebResourceRequested, ICoreWebView2WebResourceRequestedEventHandler* isleyici,
            EventRegistrationToken* jeton);
  ZN_YER(53);
  ZN_YONTEM(54, AddWebResourceRequestedFilter, LPCWSTR adres, int baglam);
  ZN_SON;
};

// Memory shared with the page's renderer: the host's view of it, until Close.
struct ICoreWebView2SharedBuffer : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, get_Size, UINT64* boy);
  ZN_YONTEM(1, get_Buffer, BYTE** bellek);
  ZN_YER(2);
  ZN_YER(3);
  ZN_YONTEM(4, Close);
  ZN_SON;
};

// Reached by QueryInterface from the environment.
struct ICoreWebView2Environment12 : ICoreWebView2Environment {
  ZN_ARAYUZ(ICoreWebView2Environment::zn_yuvalar);
  ZN_YER(2);
  ZN_YER(3);
  ZN_YER(4);
  ZN_YER(5);
  ZN_YER(6);
  ZN_YER(7);
  ZN_YER(8);
  ZN_YER(9);
  ZN_YER(10);
  ZN_YER(11);
  ZN_YER(12);
  ZN_YER(13);
  ZN_YER(14);
  ZN_YER(15);
  ZN_YER(16);
  ZN_YER(17);
  ZN_YER(18);
  ZN_YER(19);
  ZN_YER(20);
  ZN_YONTEM(21, CreateSharedBuffer, UINT64 boy, ICoreWebView2SharedBuffer** tampon);
  ZN_SON;
};

// Reached by QueryInterface from the web view. The script of the main frame gets the
// buffer through chrome.webview's sharedbufferreceived event.
struct ICoreWebView2_17 : ICoreWebView2 {
  ZN_ARAYUZ(ICoreWebView2::zn_yuvalar);
  ZN_YER(55);
  ZN_YER(56);
  ZN_YER(57);
  ZN_YER(58);
  ZN_YER(59);
  ZN_YER(60);
  ZN_YER(61);
  ZN_YER(62);
  ZN_YER(63);
  ZN_YER(64);
  ZN_YER(65);
  ZN_YER(66);
  ZN_YER(67);
  ZN_YER(68);
  ZN_YER(69);
  ZN_YER(70);
  ZN_YER(71);
  ZN_YER(72);
  ZN_YER(73);
  ZN_YER(74);
  ZN_YER(75);
  ZN_YER(76);
  ZN_YER(77);
  ZN_YER(78);
  ZN_YER(79);
  ZN_YER(80);
  ZN_YER(81);
  ZN_YER(82);
  ZN_YER(83);
  ZN_YER(84);
  ZN_YER(85);
  ZN_YER(86);
  ZN_YER(87);
  ZN_YER(88);
  ZN_YER(89);
  ZN_YER(90);
  ZN_YER(91);
  ZN_YER(92);
  ZN_YER(93);
  ZN_YER(94);
  ZN_YER(95);
  ZN_YER(96);
  ZN_YER(97);
  ZN_YER(98);
  ZN_YER(99);
  ZN_YER(100);
  ZN_YER(101);
  ZN_YER(102);
  ZN_YER(103);
  ZN_YER(104);
  ZN_YER(105);
  ZN_YER(106);
  ZN_YER(107);
  ZN_YER(108);
  ZN_YER(109);
  ZN_YER(110);
  ZN_YER(111);
  ZN_YER(112);
  // `ekVeri`: JSON that the script's event gets as additionalData.
  ZN_YONTEM(113, PostSharedBufferToScript, ICoreWebView2SharedBuffer* tampon, int erisim, LPCWSTR ekVeri);
  ZN_SON;
};

struct ICoreWebView2Settings : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YER(0);
  ZN_YER(1);
  ZN_YER(2);
  ZN_YER(3);
  ZN_YER(4);
  ZN_YER(5);
  ZN_YER(6);
  ZN_YONTEM(7, put_IsStatusBarEnabled, BOOL deger);
  ZN_YER(8);
  ZN_YONTEM(9, put_AreDevToolsEnabled, BOOL deger);
  ZN_YER(10);
  ZN_YONTEM(11, put_AreDefaultContextMenusEnabled, BOOL deger);
  ZN_YER(12);
  ZN_YER(13);
  ZN_YER(14);
  ZN_YONTEM(15, put_IsZoomControlEnabled, BOOL deger);
  ZN_SON;
};

// Reached by QueryInterface; runtimes from version 100 on have it.
struct ICoreWebView2Settings3 : ICoreWebView2Settings {
  ZN_ARAYUZ(ICoreWebView2Settings::zn_yuvalar);
  ZN_YER(16);
  ZN_YER(17);
  ZN_YER(18);
  ZN_YER(19);
  ZN_YER(20);
  ZN_YONTEM(21, put_AreBrowserAcceleratorKeysEnabled, BOOL deger);
  ZN_SON;
};

struct ICoreWebView2Settings6 : ICoreWebView2Settings3 {
  ZN_ARAYUZ(ICoreWebView2Settings3::zn_yuvalar);
  ZN_YER(22);
  ZN_YER(23);
  ZN_YER(24);
  ZN_YER(25);
  ZN_YER(26);
  ZN_YER(27);
  ZN_YER(28);
  ZN_YONTEM(29, put_IsSwipeNavigationEnabled, BOOL deger);
  ZN_SON;
};

struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, get_Source, LPWSTR* adres);
  ZN_YER(1);
  ZN_YONTEM(2, TryGetWebMessageAsString, LPWSTR* metin);
  ZN_SON;
};

struct ICoreWebView2PermissionRequestedEventArgs : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, get_Uri, LPWSTR* adres);
  ZN_YONTEM(1, get_PermissionKind, int* tur);
  ZN_YER(2);
  ZN_YER(3);
  ZN_YONTEM(4, put_State, int durum);
  ZN_SON;
};

// COREWEBVIEW2_PROCESS_FAILED_KIND comes as a 32-bit enumeration value.
struct ICoreWebView2ProcessFailedEventArgs : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, get_ProcessFailedKind, int* tur);
  ZN_SON;
};

// A page asks for a window of its own (window.open, a link with a modifier or the
// middle button, a form aimed at a new window). Handled without a new window set,
// none opens.
struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, get_Uri, LPWSTR* adres);
  ZN_YER(1);
  ZN_YER(2);
  ZN_YONTEM(3, put_Handled, BOOL islendi);
  ZN_SON;
};

struct ICoreWebView2HttpRequestHeaders : IUnknown {
  ZN_ARAYUZ(0);
  // Fails when the request has no such header.
  ZN_YONTEM(0, GetHeader, LPCWSTR ad, LPWSTR* deger);
  ZN_SON;
};

struct ICoreWebView2WebResourceRequest : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, get_Uri, LPWSTR* adres);
  ZN_YER(1);
  ZN_YONTEM(2, get_Method, LPWSTR* yontem);
  ZN_YER(3);
  // No body: null.
  ZN_YONTEM(4, get_Content, IStream** icerik);
  ZN_YER(5);
  ZN_YONTEM(6, get_Headers, ICoreWebView2HttpRequestHeaders** basliklar);
  ZN_SON;
};

// Made by the environment and handed back whole; none of its methods is called.
struct ICoreWebView2WebResourceResponse : IUnknown {};

// Completes an event whose answer comes after its handler has returned.
struct ICoreWebView2Deferral : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, Complete);
  ZN_SON;
};

struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
  ZN_ARAYUZ(0);
  ZN_YONTEM(0, get_Request, ICoreWebView2WebResourceRequest** istek);
  ZN_YER(1);
  ZN_YONTEM(2, put_Response, ICoreWebView2WebResourceResponse* yanit);
  ZN_YONTEM(3, GetDeferral, ICoreWebView2Deferral** erteleme);
  ZN_SON;
};

#undef ZN_ARAYUZ
#undef ZN_SIRA
#undef ZN_YER
#undef ZN_YONTEM
#undef ZN_SON

// The two functions of WebView2Loader.dll.
using CreateCoreWebView2EnvironmentWithOptions_t =
    HRESULT(STDAPICALLTYPE*)(LPCWSTR tarayiciKlasoru, LPCWSTR veriKlasoru, IUnknown* secenekler,
                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* isleyici);
using GetAvailableCoreWebView2BrowserVersionString_t = HRESULT(STDAPICALLTYPE*)(LPCWSTR tarayiciKlasoru, LPWSTR* surum);

}  // namespace wv2
