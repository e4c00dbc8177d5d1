// Documents of many megabytes between UTF-8 (as they are stored) and UTF-16 (as a
// script engine holds a text), into buffers the caller gives: no allocation of their
// own, ASCII a block at a time. Both follow what a browser's TextDecoder and
// TextEncoder do with text that is not well formed, so a document read this way is
// the same text as read through the engine's own decoder.
#pragma once

#include <cstddef>

namespace utf {

// UTF-8 to UTF-16: `hedef` holds at least `n` units (a text never has more units than
// bytes). Answers the units written. Bytes that are no UTF-8 become U+FFFD, one for
// each maximal part of a character that cannot go on, as the WHATWG decoder has it.
size_t sekizdenOnAltiya(const unsigned char* kaynak, size_t n, char16_t* hedef);

// The UTF-8 length of a UTF-16 text, lone surrogate halves counted as U+FFFD (3 bytes).
size_t sekizBoyu(const char16_t* kaynak, size_t n);

// UTF-16 to UTF-8: `hedef` holds at least sekizBoyu(kaynak, n) bytes. Answers the bytes
// written. A lone surrogate half becomes U+FFFD.
size_t onAltidanSekize(const char16_t* kaynak, size_t n, unsigned char* hedef);

}  // namespace utf
