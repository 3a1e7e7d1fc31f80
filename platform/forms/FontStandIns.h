#pragma once

#include <span>
#include <string_view>

#include "platform/forms/Graphics.h"

// The faces that may stand in for a requested one that is not installed, best first: its name
// in the other language, then faces with the same metrics or the same look (the Windows
// gothics of any language, and the free IPA gothics of a Linux system). Both backends try them
// in this order before they ask the system for any face with the font's character set.
std::span<const std::string_view> FontStandIns(const TFont& font);
