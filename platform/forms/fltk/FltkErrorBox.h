/*
 * Declares the modal error box with a caption, text and OK.
 */
#pragma once

#include <string>

#include "platform/forms/Graphics.h"

namespace forms::fltk {

void ShowFltkErrorBox(const std::string& caption, const std::string& text, const TFont& font);

}  // namespace forms::fltk
