#pragma once

#include <cstddef>
#include <string_view>

// Blanks around a text, one rule wherever the platform layer reads one. Which characters count
// is the caller's: a command line, a profile default and a display scale know the space and the
// tab; an INI file knows more (platform/IniText.cpp).
namespace blanks {

inline constexpr std::string_view SpaceAndTab = " \t";

// Where the first character at or after `from` that is not a blank stands; the text's size
// where there is none.
constexpr std::size_t Skip(std::string_view text, std::size_t from,
                           std::string_view blanks = SpaceAndTab) {
  const std::size_t at = text.find_first_not_of(blanks, from);
  return at == std::string_view::npos ? text.size() : at;
}

constexpr std::string_view TrimRight(std::string_view text, std::string_view blanks = SpaceAndTab) {
  const std::size_t last = text.find_last_not_of(blanks);
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

constexpr std::string_view Trim(std::string_view text, std::string_view blanks = SpaceAndTab) {
  return TrimRight(text.substr(Skip(text, 0, blanks)), blanks);
}

constexpr bool IsBlank(char c, std::string_view blanks = SpaceAndTab) {
  return blanks.find(c) != std::string_view::npos;
}

}  // namespace blanks
