// SHA-256 of a text, for the versions of stored documents.
#pragma once

#include <string>
#include <string_view>

namespace ozet {

// The digest as 64 lower-case hexadecimal digits.
std::string sha256(std::string_view veri);

// The same digest without the processor's SHA instructions, as a machine without
// them computes it; for tests on machines that have them.
std::string sha256Tasinabilir(std::string_view veri);

}  // namespace ozet
