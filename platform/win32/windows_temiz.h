// windows.h for the backend, included before the platform interface: the
// interface names its calls and constants as Win32 does, so the macros that
// would rename them (CreateWindow -> CreateWindowW, WM_CLOSE -> 0x0010) go.
#pragma once

#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#undef CreateWindow
#undef RegisterClass
#undef GetMessage
#undef PostMessage
#undef PostThreadMessage
#undef DispatchMessage
#undef IsDialogMessage
#undef DefWindowProc
#undef SetWindowText
#undef GetMonitorInfo

#undef MB_OK
#undef MB_YESNO
#undef MB_ICONQUESTION
#undef MB_ICONINFORMATION
#undef IDOK
#undef IDYES
#undef IDNO
#undef WM_DESTROY
#undef WM_MOVE
#undef WM_SIZE
#undef WM_ACTIVATE
#undef WM_CLOSE
#undef WM_QUIT
#undef WM_GETMINMAXINFO
#undef WM_SETICON
#undef WM_NCLBUTTONDOWN
#undef WM_KEYDOWN
#undef WM_MOVING
#undef WM_DPICHANGED
#undef WM_APP
#undef SW_HIDE
#undef SW_SHOWNORMAL
#undef SW_SHOWMINIMIZED
#undef SW_SHOWMAXIMIZED
#undef SW_MAXIMIZE
#undef SW_SHOW
#undef SW_MINIMIZE
#undef SW_RESTORE
#undef WS_CAPTION
#undef WS_SYSMENU
#undef WS_THICKFRAME
#undef WS_MINIMIZEBOX
#undef WS_MAXIMIZEBOX
#undef WS_OVERLAPPEDWINDOW
#undef SWP_NOSIZE
#undef SWP_NOMOVE
#undef SWP_NOZORDER
#undef SWP_NOACTIVATE
#undef SWP_FRAMECHANGED
#undef SWP_NOOWNERZORDER
#undef HWND_TOP
#undef SM_CXSCREEN
#undef SM_CYSCREEN
#undef MONITOR_DEFAULTTONULL
#undef MONITOR_DEFAULTTONEAREST
#undef ICON_SMALL
#undef ICON_BIG
