#pragma once

#include <string_view>

// ASCII letters in lower case; every other byte as it is, so a byte of a multibyte character
// (UTF-8 or Shift_JIS) is never taken for a letter of the other case.
namespace ascii {

constexpr char ToLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `text` begins with `prefix`, ASCII letters compared without regard to case.
constexpr bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (ToLower(text[i]) != ToLower(prefix[i])) return false;
  return true;
}

// Whether the two are the same, ASCII letters compared without regard to case.
constexpr bool EqualFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithFolded(a, b);
}

}  // namespace ascii
