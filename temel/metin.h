// Text helpers shared by every subsystem: UTF-8 <-> UTF-16, letter case, log lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace metin {

// The NUL-terminated UTF-16 copy handed to system calls. A text that itself holds
// a NUL has no such copy (nullopt: the call gets a null pointer). Invalid UTF-8
// bytes become U+FFFD.
std::optional<std::u16string> u16(std::string_view s);

// A C-string pointer into an optional UTF-16 copy, null when there is none.
inline const char16_t* isaretci(const std::optional<std::u16string>& s) { return s ? s->c_str() : nullptr; }

std::string u8(std::u16string_view s);

// Lower case of a command-line token, exact for comparisons with ASCII words:
// A-Z and the Kelvin sign (which lowers to k) change, nothing else can become ASCII.
std::string kucukHarf(std::string_view s);

// Equality under simple Unicode case folding (Latin, Greek, Cyrillic letters).
bool harfDuyarsizEsit(std::string_view a, std::string_view b);

// Trims Unicode white space from both ends.
std::string_view kirp(std::string_view s);

// Outside input quoted in a log line or an error text: at most `enCok` bytes, cut
// at a character boundary and marked with an ellipsis, so that no echo of a page's
// or a driver's text grows with it.
std::string kisalt(std::string_view s, size_t enCok = 120);

// Text put into HTML as it stands, in an element or inside a quoted attribute:
// & < > " and ' written as character references.
std::string html(std::string_view s);

// The value of a hexadecimal digit, either case; -1 for any other character.
int onaltilikDeger(char c);

// JSON text in which every \u escape of a lone UTF-16 surrogate half (what
// JSON.stringify writes for a text cut inside an emoji) is replaced by \ufffd, so
// the text decodes. Escapes of whole pairs and everything else stay as they are.
// The length never changes. Linear, and a copy only when something changed.
std::optional<std::string> yalnizVekilleriOnar(std::string_view json);

// One log line on standard error, prefixed with date and time.
void gunluk(std::string_view satir);

}  // namespace metin
