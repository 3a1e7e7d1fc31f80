/*
 * Computes the row that a navigation key or typed text selects in a list, as plain functions of
 * the list's geometry and contents. Every result is a valid row, or -1 for nothing.
 */
#include "platform/forms/ListNavigation.h"

#include <algorithm>

#include "platform/AsciiCase.h"
#include "platform/forms/StdCtrls.h"

namespace forms {

int ListRowForKey(TListKey key, int current, int topRow, int pageRows, int count) {
  if (count <= 0) return -1;
  // A page height below one is treated as one row.
  const int page = std::max(1, pageRows);
  const int top = std::clamp(topRow, 0, count - 1);
  int row = current;
  switch (key) {
    case TListKey::Home:
      row = 0;
      break;
    case TListKey::End:
      row = count - 1;
      break;
    case TListKey::PageDown:
      // For example, with top 10 and page 5 the last visible row is 14: from current 12 it goes to
      // 14, and from 14 to 18.
      row = current >= top + page - 1 ? current + page - 1 : top + page - 1;
      break;
    case TListKey::PageUp:
      // From current 12 it goes to the top, 10; from 10 it goes a page up, to 6.
      row = current == top ? current - page + 1 : top;
      break;
  }
  return std::clamp(row, 0, count - 1);
}

int ListRowForTypedText(const TStrings& items, int current, std::string_view typed) {
  const int count = items.Count();
  if (typed.empty() || count == 0) return -1;
  // A missing or out-of-range selection searches from row 0.
  const int from = current >= 0 && current < count ? current : -1;
  for (int step = 1; step <= count; ++step) {
    // For example, with count 5 and current 3 the rows tried are 4, 0, 1, 2, 3: the current row is
    // tried last.
    const int row = (from + step) % count;
    if (ascii::StartsWithFolded(items[row], typed)) return row;
  }
  return -1;
}

}  // namespace forms
