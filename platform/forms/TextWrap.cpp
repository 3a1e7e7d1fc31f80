#include "platform/forms/TextWrap.h"

#include "platform/Blanks.h"

namespace forms {
namespace {

// The one blank a line breaks at: a message's words are parted by spaces.
constexpr std::string_view Space = " ";

// The length of the UTF-8 character that starts at `at` (a stray byte counts as one).
std::size_t CharLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  std::size_t n = 1;
  while (n < length && at + n < text.size() &&
         (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80)
    ++n;
  return n;
}

void WrapParagraph(std::string_view paragraph, int maxWidth, const TTextWidth& width,
                   std::vector<std::string>& lines) {
  std::string_view rest = paragraph;
  do {
    // The longest run of whole characters that fits, and the last blank within it.
    std::size_t fits = 0;
    std::size_t lastBlank = std::string_view::npos;
    while (fits < rest.size()) {
      const std::size_t next = fits + CharLength(rest, fits);
      if (fits > 0 && width(rest.substr(0, next)) > maxWidth) break;
      if (blanks::IsBlank(rest[fits], Space)) lastBlank = fits;
      fits = next;
    }
    std::size_t end = fits;
    std::size_t resume = fits;
    if (fits < rest.size()) {
      if (blanks::IsBlank(rest[fits], Space)) {
        lastBlank = fits;  // the line ends just before a blank: break there
      }
      if (lastBlank != std::string_view::npos && lastBlank > 0) end = resume = lastBlank;
    }
    lines.emplace_back(blanks::TrimRight(rest.substr(0, end), Space));
    rest.remove_prefix(blanks::Skip(rest, resume, Space));
  } while (!rest.empty());
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int maxWidth, const TTextWidth& width) {
  std::vector<std::string> lines;
  for (;;) {
    const std::size_t newline = text.find('\n');
    WrapParagraph(text.substr(0, newline), maxWidth, width, lines);
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  return lines;
}

}  // namespace forms
