// Windows and the message loop, message boxes, the taskbar identity and the start
// of the UI thread: Win32 calls as they stand.
#include "platform/win32/win32_arka.h"

namespace win32arka {

namespace {

::HWND yerelH(platform::HWND h) { return reinterpret_cast<::HWND>(h); }
// Handles cross between the two HWND types by a cast alone: nothing is looked up or owned, and
// null stays null.
platform::HWND bizimH(::HWND h) { return reinterpret_cast<platform::HWND>(h); }
// Both types hold 16-bit UTF-16 units on Windows, so the text is viewed, not copied: the result
// lives only as long as s.
const wchar_t* w(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

// One window class and one window procedure per process.
platform::WNDPROC yordam = nullptr;

}  // namespace

Win32Arka::Win32Arka() = default;

// ---- Start of the UI thread ----

uint32_t Win32Arka::anaIplikHazirla() {
  // DLLs the program loads by name come from the system folder only, never from
  // beside a downloaded executable or from the working folder.
  ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // The manifest asks for per-monitor awareness v2; this holds it where the manifest is not read.
  using DpiIslevi = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  // Looked up once; a Windows without the call leaves null here. Awareness has to be set before
  // the first window exists.
  static auto dpi = sistemIslevi<DpiIslevi>(L"user32.dll", "SetProcessDpiAwarenessContext");
  // The result is dropped: the call fails when the manifest has already set the awareness, which
  // then stays as it is.
  if (dpi) dpi(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  // The main thread is the process's first thread already: Windows starts main on it.
  return static_cast<uint32_t>(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

int Win32Arka::mesajKutusu(const char16_t* baslik, const char16_t* metin, uint32_t bayrak) {
  using Islev = int(WINAPI*)(::HWND, LPCWSTR, LPCWSTR, UINT);
  static auto kutu = sistemIslevi<Islev>(L"user32.dll", "MessageBoxW");
  // MessageBoxW also answers 0 when it fails, so the caller has one failure value to test.
  if (!kutu) return 0;
  // Win32 takes the text before the title, the reverse of this method's order. The box has no
  // owner, so no window is disabled while it is open.
  return kutu(nullptr, w(metin), w(baslik), bayrak);
}

uint32_t Win32Arka::uygulamaKimligiAyarla(const char16_t* kimlik) {
  using Islev = HRESULT(WINAPI*)(PCWSTR);
  static auto ayarla = sistemIslevi<Islev>(L"shell32.dll", "SetCurrentProcessExplicitAppUserModelID");
  // An HRESULT keeps its bits as unsigned: E_NOTIMPL is 0x80004001, and a set top bit still means
  // failure.
  if (!ayarla) return static_cast<uint32_t>(E_NOTIMPL);
  return static_cast<uint32_t>(ayarla(w(kimlik)));
}

// The leading :: is needed here and in the namesakes below: without it the method would call
// itself.
uint32_t Win32Arka::SetThreadExecutionState(uint32_t bayrak) { return ::SetThreadExecutionState(bayrak); }

// ---- The window ----

LRESULT CALLBACK Win32Arka::pencereYordami(::HWND h, UINT mesaj, WPARAM wp, LPARAM lp) {
  // Until RegisterClass has stored a procedure, messages get the default treatment.
  if (!yordam) return ::DefWindowProcW(h, mesaj, wp, lp);
  return yordam(bizimH(h), mesaj, wp, lp);
}

void Win32Arka::RegisterClass(const char16_t* sinif, platform::WNDPROC y, int simgeKaynagi) {
  // Stored before any window of the class is made, since CreateWindowExW sends messages before it
  // returns. A later call replaces the procedure for existing windows too.
  yordam = y;
  HMODULE modul = nullptr;
  ::GetModuleHandleExW(0, nullptr, &modul);
  // LR_SHARED leaves the icon to the system, so it must not be destroyed here.
  auto simge = static_cast<HICON>(
      ::LoadImageW(modul, MAKEINTRESOURCEW(simgeKaynagi), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  // Fields left at zero mean no class cursor and no background brush: DefWindowProcW erases
  // nothing.
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.style = 0;
  c.lpfnWndProc = pencereYordami;
  c.hInstance = modul;
  c.hIcon = simge;
  c.hIconSm = simge;
  c.lpszClassName = w(sinif);
  ::RegisterClassExW(&c);  // a class left from an earlier call serves as well
}

platform::HWND Win32Arka::CreateWindow(const char16_t* sinif, const char16_t* baslik, uint32_t stil, int x, int y,
                                       int genislik, int yukseklik) {
  // Null on failure. The procedure sees the new handle in its first messages, before the caller
  // has it.
  return bizimH(::CreateWindowExW(0, w(sinif), w(baslik), stil, x, y, genislik, yukseklik, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr));
}

int Win32Arka::GetSystemMetrics(int indeks) { return ::GetSystemMetrics(indeks); }
// The result tells whether the window was visible before, not whether the call succeeded.
bool Win32Arka::ShowWindow(platform::HWND h, int komut) { return ::ShowWindow(yerelH(h), komut); }
void Win32Arka::UpdateWindow(platform::HWND h) { ::UpdateWindow(yerelH(h)); }
void Win32Arka::SetFocus(platform::HWND h) { ::SetFocus(yerelH(h)); }
bool Win32Arka::PostMessage(platform::HWND h, uint32_t mesaj, uintptr_t wp, intptr_t lp) {
  return ::PostMessageW(yerelH(h), mesaj, wp, lp);
}
void Win32Arka::DestroyWindow(platform::HWND h) { ::DestroyWindow(yerelH(h)); }
void Win32Arka::PostQuitMessage(int kod) { ::PostQuitMessage(kod); }
uint32_t Win32Arka::GetCurrentThreadId() { return ::GetCurrentThreadId(); }
bool Win32Arka::PostThreadMessage(uint32_t iplik, uint32_t mesaj, uintptr_t wp, intptr_t lp) {
  // Fails while the target thread has no message queue yet.
  return ::PostThreadMessageW(iplik, mesaj, wp, lp);
}

// To the window: modal loops (moving, sizing, the system menu, a message box)
// dispatch window messages but drop thread messages. Without a window yet, or
// once it is gone, the thread's own queue still reaches the loop.
void Win32Arka::uyandir(platform::HWND pencere, uint32_t iplik) {
  // The null test matters: PostMessageW with a null window would post to the calling thread, which
  // need not be iplik.
  if (pencere && ::PostMessageW(yerelH(pencere), platform::WM_APP, 0, 0)) return;
  ::PostThreadMessageW(iplik, platform::WM_APP, 0, 0);
}

int Win32Arka::GetMessage(platform::MSG& m) {
  // No window filter, so thread messages arrive too, with a null hwnd. son_ keeps the whole native
  // message, with the time and pointer position that are not copied to m.
  int r = ::GetMessageW(&son_, nullptr, 0, 0);
  m.hwnd = bizimH(son_.hwnd);
  m.message = son_.message;
  m.wParam = son_.wParam;
  m.lParam = son_.lParam;
  // Positive for a message, 0 for WM_QUIT, -1 for an error: a loop testing only for nonzero would
  // run on after an error.
  return r;
}

::MSG Win32Arka::yerel(const platform::MSG& m) const {
  // A message passed on unchanged gets its full native form back. One that differs in any of the
  // four fields is rebuilt below, with time and position zero.
  if (bizimH(son_.hwnd) == m.hwnd && son_.message == m.message && son_.wParam == m.wParam && son_.lParam == m.lParam)
    return son_;
  ::MSG y{};
  y.hwnd = yerelH(m.hwnd);
  y.message = m.message;
  y.wParam = m.wParam;
  y.lParam = m.lParam;
  return y;
}

platform::HWND Win32Arka::GetAncestorRoot(platform::HWND h) { return bizimH(::GetAncestor(yerelH(h), GA_ROOT)); }

bool Win32Arka::IsDialogMessage(platform::HWND kok, const platform::MSG& m) {
  ::MSG y = yerel(m);
  // True means the message has been dealt with, and it must not be translated or dispatched again.
  return ::IsDialogMessageW(yerelH(kok), &y);
}

void Win32Arka::TranslateMessage(const platform::MSG& m) {
  ::MSG y = yerel(m);
  ::TranslateMessage(&y);
}

intptr_t Win32Arka::DispatchMessage(const platform::MSG& m) {
  ::MSG y = yerel(m);
  return ::DispatchMessageW(&y);
}

intptr_t Win32Arka::DefWindowProc(platform::HWND h, uint32_t mesaj, uintptr_t wp, intptr_t lp) {
  return ::DefWindowProcW(yerelH(h), mesaj, wp, lp);
}

bool Win32Arka::SetWindowText(platform::HWND h, const char16_t* metin) { return ::SetWindowTextW(yerelH(h), w(metin)); }

intptr_t Win32Arka::GetWindowStyle(platform::HWND h) { return ::GetWindowLongPtrW(yerelH(h), GWL_STYLE); }
// A changed frame style shows fully only after SetWindowPos with SWP_FRAMECHANGED.
void Win32Arka::SetWindowStyle(platform::HWND h, intptr_t stil) { ::SetWindowLongPtrW(yerelH(h), GWL_STYLE, stil); }

bool Win32Arka::SetWindowPos(platform::HWND h, platform::HWND sonra, int x, int y, int genislik, int yukseklik,
                             uint32_t bayrak) {
  // A null sonra is HWND_TOP, so the window is raised unless bayrak holds SWP_NOZORDER.
  return ::SetWindowPos(yerelH(h), yerelH(sonra), x, y, genislik, yukseklik, bayrak);
}

platform::RECT Win32Arka::AdjustWindowRect(platform::RECT r, uint32_t stil) {
  ::RECT y{r.left, r.top, r.right, r.bottom};
  ::AdjustWindowRect(&y, stil, FALSE);
  // From client to outer rectangle, without a menu: 0,0,800,600 with a caption comes back with
  // negative left and top, so the width is right minus left.
  return {y.left, y.top, y.right, y.bottom};
}

bool Win32Arka::GetWindowPlacement(platform::HWND h, platform::yerlesim& y) {
  WINDOWPLACEMENT p{};
  p.length = sizeof p;
  // On failure y is left untouched.
  if (!::GetWindowPlacement(yerelH(h), &p)) return false;
  y.Length = p.length;
  y.Flags = p.flags;
  y.ShowCmd = p.showCmd;
  y.MinX = p.ptMinPosition.x;
  y.MinY = p.ptMinPosition.y;
  y.MaxX = p.ptMaxPosition.x;
  y.MaxY = p.ptMaxPosition.y;
  // The restored position, even while maximized, in workspace coordinates for ordinary windows:
  // with a 40-pixel taskbar at the top, screen y 100 is stored as 60. Do not mix it with
  // SetWindowPos coordinates.
  y.L = p.rcNormalPosition.left;
  y.T = p.rcNormalPosition.top;
  y.R = p.rcNormalPosition.right;
  y.B = p.rcNormalPosition.bottom;
  return true;
}

bool Win32Arka::SetWindowPlacement(platform::HWND h, const platform::yerlesim& y) {
  WINDOWPLACEMENT p{};
  // Must be the structure's size, as GetWindowPlacement above fills it in; a zero Length makes the
  // call fail.
  p.length = y.Length;
  p.flags = y.Flags;
  p.showCmd = y.ShowCmd;
  p.ptMinPosition = {y.MinX, y.MinY};
  p.ptMaxPosition = {y.MaxX, y.MaxY};
  p.rcNormalPosition = {y.L, y.T, y.R, y.B};
  return ::SetWindowPlacement(yerelH(h), &p);
}

platform::HMONITOR Win32Arka::MonitorFromRect(const platform::RECT& r, uint32_t bayrak) {
  ::RECT y{r.left, r.top, r.right, r.bottom};
  // When r touches no monitor, bayrak decides between null, the primary and the nearest one.
  return reinterpret_cast<platform::HMONITOR>(::MonitorFromRect(&y, bayrak));
}

platform::HMONITOR Win32Arka::MonitorFromWindow(platform::HWND h, uint32_t bayrak) {
  return reinterpret_cast<platform::HMONITOR>(::MonitorFromWindow(yerelH(h), bayrak));
}

bool Win32Arka::GetMonitorInfo(platform::HMONITOR m, platform::monitor& bilgi) {
  MONITORINFO i{};
  i.cbSize = sizeof i;
  if (!::GetMonitorInfoW(reinterpret_cast<::HMONITOR>(m), &i)) return false;
  bilgi.Size = i.cbSize;
  bilgi.ML = i.rcMonitor.left;
  bilgi.MT = i.rcMonitor.top;
  bilgi.MR = i.rcMonitor.right;
  bilgi.MB = i.rcMonitor.bottom;
  // The monitor without taskbars: at 1920x1080 with 40 pixels of taskbar below, MB is 1080 and WB
  // 1040.
  bilgi.WL = i.rcWork.left;
  bilgi.WT = i.rcWork.top;
  bilgi.WR = i.rcWork.right;
  bilgi.WB = i.rcWork.bottom;
  bilgi.Flags = i.dwFlags;
  return true;
}

// Handles are reused, so true does not prove it is still the same window.
bool Win32Arka::IsWindow(platform::HWND h) { return ::IsWindow(yerelH(h)); }

platform::RECT Win32Arka::GetClientRect(platform::HWND h) {
  ::RECT r{};
  ::GetClientRect(yerelH(h), &r);
  // Left and top are 0, so right and bottom are the size; a failed call gives all zeros.
  return {r.left, r.top, r.right, r.bottom};
}

namespace {
using DwmIslevi = HRESULT(WINAPI*)(::HWND, DWORD, LPCVOID, DWORD);
DwmIslevi dwm() {
  static auto f = sistemIslevi<DwmIslevi>(L"dwmapi.dll", "DwmSetWindowAttribute");
  return f;
}
}  // namespace

bool Win32Arka::DwmVar() { return dwm() != nullptr; }

void Win32Arka::DwmSetWindowAttribute(platform::HWND h, uint32_t ozellik, uint32_t deger) {
  // The attribute is passed as four bytes by address. Its result is dropped: one that this Windows
  // does not know changes nothing.
  if (auto f = dwm()) f(yerelH(h), ozellik, &deger, sizeof deger);
}

platform::HICON Win32Arka::LoadIconFile(const char16_t* yol, int boy) {
  // Not shared, so the caller owns the icon; null when the file cannot be loaded.
  return reinterpret_cast<platform::HICON>(::LoadImageW(nullptr, w(yol), IMAGE_ICON, boy, boy, LR_LOADFROMFILE));
}

// The window does not take the icon over: it must stay alive while the window uses it.
void Win32Arka::SetIcon(platform::HWND h, uintptr_t tur, platform::HICON simge) {
  ::SendMessageW(yerelH(h), platform::WM_SETICON, tur, static_cast<LPARAM>(simge));
}

}  // namespace win32arka
