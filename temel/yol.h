// Path texts: joining, cleaning, parent folder, last element, comparison. Two rule
// sets, both built everywhere so both are tested everywhere: POSIX ("/" only) and
// Windows ("\" and "/", drive letters, UNC shares, letter case ignored). The
// unqualified functions are the rules of the system the program is built for.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace yol {

namespace posix {
inline constexpr char AYIRICI = '/';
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
// Whether two paths name the same place as texts: equal once cleaned.
bool esit(std::string_view a, std::string_view b);
}  // namespace posix

// The same functions by Windows' rules. A drive ("C:") or a share ("\\server\share")
// stays as it is and ".." never climbs out of it; "/" reads as "\"; comparison
// ignores letter case (simple Unicode case folding).
namespace windows {
inline constexpr char AYIRICI = '\\';
std::string temizle(std::string_view p);
std::string birlestir(std::initializer_list<std::string_view> parcalar);
std::string klasor(std::string_view p);
std::string_view ad(std::string_view p);
bool esit(std::string_view a, std::string_view b);
// Whether Windows opens a device instead of a file for this name (con, prn, aux, nul,
// com0-com9, lpt0-lpt9 and their superscript-digit forms), whatever the extension and
// whatever spaces end the part before it.
bool aygitAdi(std::string_view ad);
}  // namespace windows

#ifdef _WIN32
using namespace windows;
#else
using namespace posix;
#endif

}  // namespace yol
