// Path texts with the platform's separator: joining, cleaning, parent folder.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace yol {

#ifdef _WIN32
inline constexpr char AYIRICI = '\\';
#else
inline constexpr char AYIRICI = '/';
#endif

// Shortest equivalent path: repeated separators, "." and resolvable ".." go.
// An empty path cleans to ".".
std::string temizle(std::string_view p);

// Joins the parts with the separator, ignoring empty parts, and cleans the result.
// All parts empty give the empty text.
std::string birlestir(std::initializer_list<std::string_view> parcalar);

// Everything but the last element, cleaned ("." when there is no folder part).
std::string klasor(std::string_view p);

// The last element.
std::string_view ad(std::string_view p);

}  // namespace yol
