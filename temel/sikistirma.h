// Opening DEFLATE data (RFC 1951): the embedded pages are stored compressed by the
// build (tools/gom.cpp) and opened once, when first asked for.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sikistirma {

// Raw DEFLATE data (no zlib or gzip wrapper) opened into exactly `boyut` bytes.
// Nothing when the data is not one whole stream of that size: a damaged stream,
// a longer or shorter result, or bytes left over after its last block.
std::optional<std::string> ac(std::string_view veri, size_t boyut);

}  // namespace sikistirma
