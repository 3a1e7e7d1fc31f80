#include "platform/forms/ListNavigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/StdCtrls.h"

namespace {

using forms::ListRowForKey;
using forms::ListRowForTypedText;
using forms::TListKey;

TEST(ListNavigationTest, KeysMoveAsInAWindowsListBox) {
  struct Case {
    TListKey key;
    int current, top, page, count;
    int row;
  };
  const Case cases[] = {
      // The whole list in view (23 rows, all visible): Home, End and both page keys reach an end.
      {TListKey::Home, 7, 0, 23, 23, 0},
      {TListKey::End, 7, 0, 23, 23, 22},
      {TListKey::PageDown, 0, 0, 23, 23, 22},
      {TListKey::PageUp, 22, 0, 23, 23, 0},
      {TListKey::End, 22, 0, 23, 23, 22},
      // A list of 100 rows showing 10 from row 20: Page Down goes to the last visible row, and
      // from there a page on; Page Up to the first visible row, and from there a page back.
      {TListKey::PageDown, 23, 20, 10, 100, 29},
      {TListKey::PageDown, 29, 20, 10, 100, 38},
      {TListKey::PageDown, 95, 90, 10, 100, 99},
      {TListKey::PageUp, 25, 20, 10, 100, 20},
      {TListKey::PageUp, 20, 20, 10, 100, 11},
      {TListKey::PageUp, 5, 0, 10, 100, 0},
      // Nothing selected yet.
      {TListKey::PageDown, -1, 0, 10, 100, 9},
      {TListKey::Home, -1, 0, 10, 100, 0},
      // No rows: no selection.
      {TListKey::End, -1, 0, 10, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ListRowForKey(c.key, c.current, c.top, c.page, c.count), c.row)
        << "key " << static_cast<int>(c.key) << " from row " << c.current << ", top " << c.top
        << ", page " << c.page << ", " << c.count << " rows";
}

TEST(ListNavigationTest, TypedTextSelectsTheNextRowStartingWithIt) {
  TStrings items;
  items.Assign({"Alien Syndrome", "Shinobi", "Tetris", "Time Scanner", "Tough Turf",
                "Wonderboy III", "Wrestle WarOn", "S.D.I", "ゲーム"});
  struct Case {
    int current;
    const char* typed;
    int row;
  };
  const Case cases[] = {
      {0, "t", 2},  {2, "t", 3}, {3, "T", 4},  {4, "t", 2},  // wraps round
      {0, "w", 5},  {5, "w", 6}, {6, "W", 5},  {1, "s", 7},  {7, "s", 1},
      {-1, "a", 0}, {0, "a", 0},  // the only match is itself
      {0, "z", -1}, {0, "", -1}, {0, "ゲ", 8}, {0, "s.", 7}, {0, "Sh", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ListRowForTypedText(items, c.current, c.typed), c.row)
        << "'" << c.typed << "' from row " << c.current;
  EXPECT_EQ(ListRowForTypedText(TStrings{}, -1, "a"), -1);
}

}  // namespace
