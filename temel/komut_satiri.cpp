#include "temel/komut_satiri.h"

// Backslashes are literal except in a run that ends at a double quote: there each
// one is doubled, and one more escapes the quote. The closing quote counts too.
std::string komutSatiriArgumani(std::string_view arguman) {
  if (arguman.empty()) return "\"\"";
  if (arguman.find_first_of(" \t\n\v\"") == std::string_view::npos) return std::string(arguman);
  std::string s = "\"";
  size_t tersBolu = 0;
  for (char c : arguman) {
    if (c == '\\') {
      ++tersBolu;
      continue;
    }
    if (c == '"') {
      s.append(tersBolu * 2 + 1, '\\');
    } else {
      s.append(tersBolu, '\\');
    }
    tersBolu = 0;
    s += c;
  }
  s.append(tersBolu * 2, '\\');
  return s + "\"";
}

// Each argument as komutSatiriArgumani writes it, separated by one space.
std::string komutSatiri(const std::vector<std::string>& argumanlar) {
  std::string s;
  for (const auto& a : argumanlar) {
    if (!s.empty()) s += ' ';
    s += komutSatiriArgumani(a);
  }
  return s;
}
