#pragma once

#include <string>
#include <string_view>

// Standard Base64 with padding.
std::string base64(std::string_view veri);
