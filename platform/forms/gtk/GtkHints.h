#pragma once

#include <gtk/gtk.h>

class TForm;

// The hints of a form, in GTK's own tooltip, as the desktop's tooltips behave: a hint shows
// after the pointer has rested where it applies (the hint of the control under the pointer, or
// of the nearest enclosing control that has one), near the pointer and on the screen; it goes
// when the pointer leaves the control or the window, or the user clicks or types. After a click
// or a key the same hint does not come back until the pointer has been where another one (or
// none) applies. The tooltip's window is named by its text, so tools can read what it shows.
namespace forms::gtk {

void ShowHintsOf(TForm& form, GtkWidget* window);

// The user clicked or typed.
void DismissHint();

// While hints are held back (a game runs), none shows, and the one showing goes.
void HoldBackHints(bool holdBack);

}  // namespace forms::gtk
