// The backend each executable links in.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform {
std::unique_ptr<Platform> arkaUcOlustur();
}
