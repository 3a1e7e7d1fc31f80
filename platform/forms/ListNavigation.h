#pragma once

#include <string_view>

class TStrings;

// Where the keys of a single-selection list move its selection, as in a Windows list box. A
// backend whose toolkit lacks them asks here and reports the row as a selection by the user.
namespace forms {

enum class TListKey { Home, End, PageUp, PageDown };

// The row that `key` selects in a list of `count` rows whose selection (or caret) is `current`
// (-1: none), whose first visible row is `topRow` and which shows `pageRows` whole rows: Page
// Down goes to the last visible row, or a page further down from there; Page Up to the first
// visible row, or a page further up from there. -1 for an empty list.
int ListRowForKey(TListKey key, int current, int topRow, int pageRows, int count);

// The row that typing `typed` selects: the next row after `current` whose text starts with it,
// without regard to ASCII case, wrapping round to the first row; -1 where no row does (the
// selection stays).
int ListRowForTypedText(const TStrings& items, int current, std::string_view typed);

}  // namespace forms
