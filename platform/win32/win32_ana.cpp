// ZENIRA.exe: the whole system on the Windows backend.
#include "platform/arka_uc.h"
#include "platform/win32/win32_arka.h"

std::unique_ptr<platform::Platform> platform::arkaUcOlustur() { return std::make_unique<win32arka::Win32Arka>(); }
