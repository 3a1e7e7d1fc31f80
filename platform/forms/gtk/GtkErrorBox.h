#pragma once

#include <string>

namespace forms::gtk {

// The application's error box: GTK's message dialog with the error icon, the caption, the text
// and OK; modal to every window of the application; returns once it has been dismissed (OK,
// Enter, Escape or its close box). A text too long for one line wraps, a long path where it
// must, within the screen. Ctrl+C copies the box as text, as the Windows message box does. The
// window that was active, and its focused control, get the keyboard back afterwards.
void ShowGtkErrorBox(const std::string& caption, const std::string& text);

}  // namespace forms::gtk
