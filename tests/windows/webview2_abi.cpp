// Our COM declarations (platform/win32/webview2.h) against Microsoft's WebView2.h of
// the SDK package, at compile time; built only where ZENIRA_WEBVIEW2_SDK names the
// package, and nothing of it runs. For every interface we declare: the IID we answer
// or ask for, no more slots than Microsoft's has, and for every method we call its
// slot, its number of parameters and the size and kind (pointer or not) of each; the
// same for the loader's two functions.
//
// Microsoft's header is read in its C form (CINTERFACE): there each interface's table
// is a struct of function pointers, whose members' offsets are the slots. Its IIDs are
// constants it defines itself; read as constant expressions here.
#include <oaidl.h>
#include <objbase.h>
#include <objidl.h>
#include <ole2.h>
#include <rpc.h>
#include <rpcndr.h>
#include <windows.h>
// Included before the C form is asked for: everything else keeps its C++ form.
#include <eventtoken.h>

#include <array>
#include <cstddef>
#include <type_traits>

#include "platform/win32/webview2.h"

#define CINTERFACE
#pragma push_macro("__declspec")
#undef __declspec
// Only WebView2.h's own text is read with these: its IIDs are defined with
// __declspec(selectany), made constexpr here.
#define __declspec(a) ZN_DECLSPEC_##a
#define ZN_DECLSPEC_selectany constexpr
#define ZN_DECLSPEC_novtable
#include <WebView2.h>
#pragma pop_macro("__declspec")

namespace {

constexpr bool ayniKimlik(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}

// What the ABI sees of a parameter: its size and whether it is a pointer.
template <typename T>
constexpr std::array<size_t, 2> bicim() {
  using D = std::remove_cv_t<T>;
  return {sizeof(D), std::is_pointer_v<D> ? 1u : 0u};
}

template <typename... A>
struct Parametreler {
  static constexpr std::array<std::array<size_t, 2>, sizeof...(A)> bicimler{bicim<A>()...};
};

template <typename T>
struct Imza;
// One of our methods: the object is implicit.
template <typename S, typename R, typename... A>
struct Imza<R (STDMETHODCALLTYPE S::*)(A...)> : Parametreler<A...> {
  static constexpr size_t donus = sizeof(R);
};
// A function: one of the loader's, or an entry of Microsoft's table with `This` first.
template <typename R, typename... A>
struct Imza<R(STDMETHODCALLTYPE*)(A...)> : Parametreler<A...> {
  static constexpr size_t donus = sizeof(R);
};
template <typename T>
struct TabloGirisi;
template <typename R, typename T, typename... A>
struct TabloGirisi<R(STDMETHODCALLTYPE*)(T*, A...)> {
  using imza = Imza<R(STDMETHODCALLTYPE*)(A...)>;
};

template <typename B, typename O>
constexpr bool ayniBicim() {
  if (B::donus != O::donus || B::bicimler.size() != O::bicimler.size()) return false;
  for (size_t i = 0; i < B::bicimler.size(); ++i)
    if (B::bicimler[i] != O::bicimler[i]) return false;
  return true;
}

}  // namespace

// Microsoft's slot numbers count IUnknown's three first; ours start after them.
#define ZN_YUVA(arayuz, yontem) (offsetof(::arayuz##Vtbl, yontem) / sizeof(void*) - 3)
#define ZN_ARAYUZ(arayuz)                                                              \
  static_assert(wv2::arayuz::zn_yuvalar <= sizeof(::arayuz##Vtbl) / sizeof(void*) - 3, \
                #arayuz ": more slots than Microsoft's")
#define ZN_YONTEM(arayuz, yontem)                                                                             \
  static_assert(ZN_YUVA(arayuz, yontem) == wv2::arayuz::yuva_##yontem,                                        \
                #arayuz "::" #yontem ": not in Microsoft's slot");                                            \
  static_assert(                                                                                              \
      ayniBicim<Imza<decltype(&wv2::arayuz::yontem)>, TabloGirisi<decltype(::arayuz##Vtbl::yontem)>::imza>(), \
      #arayuz "::" #yontem ": parameters differ from Microsoft's")
#define ZN_KIMLIK(arayuz) \
  static_assert(ayniKimlik(wv2::IID_##arayuz, ::IID_##arayuz), "IID_" #arayuz " differs from Microsoft's")

// The handlers we give.
ZN_KIMLIK(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler);
ZN_ARAYUZ(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler);
ZN_YONTEM(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, Invoke);
ZN_KIMLIK(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler);
ZN_ARAYUZ(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler);
ZN_YONTEM(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, Invoke);
ZN_KIMLIK(ICoreWebView2WebMessageReceivedEventHandler);
ZN_ARAYUZ(ICoreWebView2WebMessageReceivedEventHandler);
ZN_YONTEM(ICoreWebView2WebMessageReceivedEventHandler, Invoke);
ZN_KIMLIK(ICoreWebView2PermissionRequestedEventHandler);
ZN_ARAYUZ(ICoreWebView2PermissionRequestedEventHandler);
ZN_YONTEM(ICoreWebView2PermissionRequestedEventHandler, Invoke);
ZN_KIMLIK(ICoreWebView2ProcessFailedEventHandler);
ZN_ARAYUZ(ICoreWebView2ProcessFailedEventHandler);
ZN_YONTEM(ICoreWebView2ProcessFailedEventHandler, Invoke);
ZN_KIMLIK(ICoreWebView2WebResourceRequestedEventHandler);
ZN_ARAYUZ(ICoreWebView2WebResourceRequestedEventHandler);
ZN_YONTEM(ICoreWebView2WebResourceRequestedEventHandler, Invoke);
ZN_KIMLIK(ICoreWebView2NewWindowRequestedEventHandler);
ZN_ARAYUZ(ICoreWebView2NewWindowRequestedEventHandler);
ZN_YONTEM(ICoreWebView2NewWindowRequestedEventHandler, Invoke);

// The objects we are given.
ZN_ARAYUZ(ICoreWebView2Environment);
ZN_YONTEM(ICoreWebView2Environment, CreateCoreWebView2Controller);
ZN_YONTEM(ICoreWebView2Environment, CreateWebResourceResponse);

ZN_ARAYUZ(ICoreWebView2Controller);
ZN_YONTEM(ICoreWebView2Controller, put_Bounds);
ZN_YONTEM(ICoreWebView2Controller, MoveFocus);
ZN_YONTEM(ICoreWebView2Controller, NotifyParentWindowPositionChanged);
ZN_YONTEM(ICoreWebView2Controller, get_CoreWebView2);

ZN_ARAYUZ(ICoreWebView2);
ZN_YONTEM(ICoreWebView2, get_Settings);
ZN_YONTEM(ICoreWebView2, get_Source);
ZN_YONTEM(ICoreWebView2, Navigate);
ZN_YONTEM(ICoreWebView2, NavigateToString);
ZN_YONTEM(ICoreWebView2, add_PermissionRequested);
ZN_YONTEM(ICoreWebView2, add_ProcessFailed);
ZN_YONTEM(ICoreWebView2, AddScriptToExecuteOnDocumentCreated);
ZN_YONTEM(ICoreWebView2, ExecuteScript);
ZN_YONTEM(ICoreWebView2, Reload);
ZN_YONTEM(ICoreWebView2, add_WebMessageReceived);
ZN_YONTEM(ICoreWebView2, add_NewWindowRequested);
ZN_YONTEM(ICoreWebView2, add_WebResourceRequested);
ZN_YONTEM(ICoreWebView2, AddWebResourceRequestedFilter);

ZN_KIMLIK(ICoreWebView2Environment12);
ZN_ARAYUZ(ICoreWebView2Environment12);
ZN_YONTEM(ICoreWebView2Environment12, CreateWebResourceResponse);
ZN_YONTEM(ICoreWebView2Environment12, CreateSharedBuffer);
ZN_KIMLIK(ICoreWebView2_17);
ZN_ARAYUZ(ICoreWebView2_17);
ZN_YONTEM(ICoreWebView2_17, AddWebResourceRequestedFilter);
ZN_YONTEM(ICoreWebView2_17, PostSharedBufferToScript);
ZN_KIMLIK(ICoreWebView2SharedBuffer);
ZN_ARAYUZ(ICoreWebView2SharedBuffer);
ZN_YONTEM(ICoreWebView2SharedBuffer, get_Size);
ZN_YONTEM(ICoreWebView2SharedBuffer, get_Buffer);
ZN_YONTEM(ICoreWebView2SharedBuffer, Close);

ZN_KIMLIK(ICoreWebView2Settings);
ZN_ARAYUZ(ICoreWebView2Settings);
ZN_YONTEM(ICoreWebView2Settings, put_IsStatusBarEnabled);
ZN_YONTEM(ICoreWebView2Settings, put_AreDevToolsEnabled);
ZN_YONTEM(ICoreWebView2Settings, put_AreDefaultContextMenusEnabled);
ZN_YONTEM(ICoreWebView2Settings, put_IsZoomControlEnabled);
// A derived table repeats its bases' slots first: ours must stand where Microsoft's do.
ZN_KIMLIK(ICoreWebView2Settings3);
ZN_ARAYUZ(ICoreWebView2Settings3);
ZN_YONTEM(ICoreWebView2Settings3, put_IsZoomControlEnabled);
ZN_YONTEM(ICoreWebView2Settings3, put_AreBrowserAcceleratorKeysEnabled);
ZN_KIMLIK(ICoreWebView2Settings6);
ZN_ARAYUZ(ICoreWebView2Settings6);
ZN_YONTEM(ICoreWebView2Settings6, put_IsZoomControlEnabled);
ZN_YONTEM(ICoreWebView2Settings6, put_AreBrowserAcceleratorKeysEnabled);
ZN_YONTEM(ICoreWebView2Settings6, put_IsSwipeNavigationEnabled);

ZN_ARAYUZ(ICoreWebView2WebMessageReceivedEventArgs);
ZN_YONTEM(ICoreWebView2WebMessageReceivedEventArgs, get_Source);
ZN_YONTEM(ICoreWebView2WebMessageReceivedEventArgs, TryGetWebMessageAsString);

ZN_ARAYUZ(ICoreWebView2PermissionRequestedEventArgs);
ZN_YONTEM(ICoreWebView2PermissionRequestedEventArgs, get_Uri);
ZN_YONTEM(ICoreWebView2PermissionRequestedEventArgs, get_PermissionKind);
ZN_YONTEM(ICoreWebView2PermissionRequestedEventArgs, put_State);

ZN_ARAYUZ(ICoreWebView2ProcessFailedEventArgs);
ZN_YONTEM(ICoreWebView2ProcessFailedEventArgs, get_ProcessFailedKind);

ZN_ARAYUZ(ICoreWebView2NewWindowRequestedEventArgs);
ZN_YONTEM(ICoreWebView2NewWindowRequestedEventArgs, get_Uri);
ZN_YONTEM(ICoreWebView2NewWindowRequestedEventArgs, put_Handled);

ZN_ARAYUZ(ICoreWebView2HttpRequestHeaders);
ZN_YONTEM(ICoreWebView2HttpRequestHeaders, GetHeader);

ZN_ARAYUZ(ICoreWebView2WebResourceRequest);
ZN_YONTEM(ICoreWebView2WebResourceRequest, get_Uri);
ZN_YONTEM(ICoreWebView2WebResourceRequest, get_Method);
ZN_YONTEM(ICoreWebView2WebResourceRequest, get_Content);
ZN_YONTEM(ICoreWebView2WebResourceRequest, get_Headers);

ZN_ARAYUZ(ICoreWebView2Deferral);
ZN_YONTEM(ICoreWebView2Deferral, Complete);

ZN_ARAYUZ(ICoreWebView2WebResourceRequestedEventArgs);
ZN_YONTEM(ICoreWebView2WebResourceRequestedEventArgs, get_Request);
ZN_YONTEM(ICoreWebView2WebResourceRequestedEventArgs, put_Response);
ZN_YONTEM(ICoreWebView2WebResourceRequestedEventArgs, GetDeferral);

// The response is made by the environment and handed back whole: none of its methods is called.
static_assert(sizeof(wv2::ICoreWebView2WebResourceResponse) == sizeof(void*));

// The loader's two functions.
static_assert(ayniBicim<Imza<wv2::CreateCoreWebView2EnvironmentWithOptions_t>,
                        Imza<decltype(&::CreateCoreWebView2EnvironmentWithOptions)>>(),
              "CreateCoreWebView2EnvironmentWithOptions differs from Microsoft's");
static_assert(ayniBicim<Imza<wv2::GetAvailableCoreWebView2BrowserVersionString_t>,
                        Imza<decltype(&::GetAvailableCoreWebView2BrowserVersionString)>>(),
              "GetAvailableCoreWebView2BrowserVersionString differs from Microsoft's");
