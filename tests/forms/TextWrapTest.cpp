#include "platform/forms/TextWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One unit per character, two for a character outside ASCII (as wide as a Japanese glyph).
int CharacterWidth(std::string_view text) {
  int width = 0;
  for (unsigned char c : text) {
    if (c < 0x80)
      width += 1;
    else if (c >= 0xC0)
      width += 2;
  }
  return width;
}

TEST(TextWrapTest, BreaksAtBlanksAndInsideWordsTooLongForALine) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  };
  const Case cases[] = {
      {"short", 10, {"short"}},
      {"", 10, {""}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 8, {"one two", "three"}},
      {"one   two", 4, {"one", "two"}},  // the blanks at a break go
      // A path is one word: it breaks wherever the line is full.
      {"/home/user/games/corvanta.ini", 10, {"/home/user", "/games/cor", "vanta.ini"}},
      {"at /a/very/long/path now", 8, {"at", "/a/very/", "long/pat", "h now"}},
      // The text's own line breaks stay, empty lines included.
      {"a\n\nb c", 3, {"a", "", "b c"}},
      // Japanese: two units a character, never split inside one.
      {"ゲームに書き込めません", 7, {"ゲーム", "に書き", "込めま", "せん"}},
      // Less room than one character: one character a line all the same.
      {"abc", 0, {"a", "b", "c"}},
      {"ゲーム", 1, {"ゲ", "ー", "ム"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(forms::WrapText(c.text, c.width, CharacterWidth), c.lines)
        << "'" << c.text << "' in " << c.width;
}

TEST(TextWrapTest, EveryLineFitsAndNothingIsLost) {
  // A folder path of 987 bytes (the length that once made the error box 7039 pixels wide),
  // in the message of a refused store.
  std::string path;
  while (path.size() < 987) path += "/folder-" + std::to_string(path.size());
  path.resize(987);
  const std::string text = path + "/corvanta.ini に書き込めません: Permission denied";
  const Lines lines = forms::WrapText(text, 60, CharacterWidth);
  ASSERT_GT(lines.size(), 17u);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(CharacterWidth(line), 60) << line;
    EXPECT_FALSE(line.empty());
    joined += line;
  }
  std::string withoutBlanks;
  for (char c : text)
    if (c != ' ') withoutBlanks += c;
  std::string joinedWithoutBlanks;
  for (char c : joined)
    if (c != ' ') joinedWithoutBlanks += c;
  EXPECT_EQ(joinedWithoutBlanks, withoutBlanks);
}

}  // namespace
