#pragma once

// ASCII letters in lower case; every other byte as it is, so a byte of a multibyte character
// (UTF-8 or Shift_JIS) is never taken for a letter of the other case.
namespace ascii {

constexpr char ToLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace ascii
