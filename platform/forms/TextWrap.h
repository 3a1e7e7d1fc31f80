#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// The width of a piece of text on screen, in whatever unit the caller measures.
using TTextWidth = std::function<int(std::string_view)>;

// Breaks UTF-8 `text` into lines no wider than `maxWidth`, as a message box does: at its own
// line breaks, else after the last blank that fits (the blanks at a break are dropped); a word
// wider than a line (a long path, a run of Japanese) is broken after its last character that
// fits. A character is never split, and a line holds at least one character, however narrow
// the room.
std::vector<std::string> WrapText(std::string_view text, int maxWidth, const TTextWidth& width);

}  // namespace forms
