#pragma once

#include <gtk/gtk.h>

#include "platform/forms/Graphics.h"
#include "platform/forms/Scale.h"

// The display's scale and the look our layout needs of the desktop's theme.
namespace forms::gtk {

// The scale the window is laid out at: the desktop's dots per inch (the X resource Xft.dpi, as
// desktops set it; GTK's own setting where there is no X resource), read once by ReadDisplayScale.
const TScale& DisplayScale();
void ReadDisplayScale();

// The style class of a form's window: the style sheet below applies inside it only.
inline constexpr const char* FormStyleClass = "corvanta-form";

// Gives the screen our small style sheet, over the theme's: the form's font (the family asked
// for, then its stand-ins; any face with the characters after those), and sizes that fit the
// layout where a theme's minimum sizes would not (buttons, indicators, list rows, frames). Once
// per font; colours stay the theme's, light or dark.
void UseFormStyle(const TFont& font);

// Gives the application its name for its users (Application->Title, once set): a screen reader
// and the desktop call it so. Once, before its first window shows.
void NameApplication();

// The height of a list row, in pixels: the layout's line of text, scaled.
int ListRowHeight(const TFont& font);

}  // namespace forms::gtk
