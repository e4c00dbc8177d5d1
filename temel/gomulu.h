// The files under pages/, compiled into the executable (tools/gom.cpp).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace gomulu {

struct Dosya {
  std::string_view yol;  // relative to pages/, with "/" separators
  std::string_view icerik;
};

extern const Dosya tablo[];
extern const size_t adet;

// A file by its path ("simge/zedefter.ico"), or nothing.
std::optional<std::string_view> dosya(std::string_view yol);

// The names of the files directly in a folder ("simge"), in path order.
std::vector<std::string_view> liste(std::string_view klasor);

}  // namespace gomulu
