#pragma once

#include <windows.h>

#include "platform/forms/Graphics.h"
#include "platform/forms/Scale.h"

namespace forms::win32 {

// The font for `font` at the display's scale. The caller releases it with DeleteObject.
HFONT CreateFormFont(const TFont& font, const TScale& scale);

}  // namespace forms::win32
