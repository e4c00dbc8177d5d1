// The launcher window: the catalogue as cards, opening applications, installation.
#pragma once

#include <string>
#include <string_view>

// Returns when the launcher window closes.
void baslatici();

// The status line's texts, before and after installation, in the words of the
// user's desktop (the Start menu on Windows, the application menu on Linux).
struct BaslaticiMetinleri {
  std::string_view kurulmadi, kurulu;
};
BaslaticiMetinleri baslaticiMetinleri();

// The launcher page with its placeholders replaced.
std::string baslaticiSayfasi();

// The catalogue as the page receives it: a JSON array, with <, >, & and the line and
// paragraph separators escaped so the text is safe inside the page's script element.
std::string uygulamalarJson();
// One JSON string written that way.
std::string sayfaIcinJson(std::string_view s);
std::string simgelerJson();
