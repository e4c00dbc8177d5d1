// The images of a Windows icon file that are stored as PNG, as the icon set's are:
// the pictures a freedesktop icon theme takes one size at a time.
#pragma once

#include <string_view>
#include <vector>

namespace ico {

struct Resim {
  int boy = 0;           // square edge in pixels, from the PNG's own header
  std::string_view png;  // the whole PNG file, inside the icon's bytes
};

// The PNG images of a square size, in the file's order; bitmap images, images whose
// place lies outside the file and a file that is no icon give nothing.
std::vector<Resim> pngResimleri(std::string_view ico);

}  // namespace ico
