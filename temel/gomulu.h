// The files under pages/, compiled into the executable (tools/gom.cpp).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace gomulu {

struct Dosya {
  std::string_view yol;   // relative to pages/, with "/" separators
  std::string_view veri;  // as carried: DEFLATE data when `sikisik`, else the file itself
  size_t boyut;           // the file's own size
  bool sikisik;
};

extern const Dosya tablo[];
extern const size_t adet;

// A file by its path ("simge/zedefter.ico"), or nothing. A compressed file is opened
// the first time it is asked for and kept for the life of the process.
std::optional<std::string_view> dosya(std::string_view yol);

// The names of the files directly in a folder ("simge"), in path order.
std::vector<std::string_view> liste(std::string_view klasor);

}  // namespace gomulu
