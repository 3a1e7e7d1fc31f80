#pragma once

#include <atk/atk.h>

#include <string>

class Fl_Widget;
class Fl_Window;

namespace forms::fltk::accessibility {

// The error box while it is shown: its window, the widgets of its text and of OK, and what
// they say.
struct TShownErrorBox {
  Fl_Window* window;
  Fl_Widget* textWidget;
  Fl_Widget* ok;
  std::string caption;
  std::string text;
};

// nullptr while no box is shown.
const TShownErrorBox* ShownErrorBox();

// The box's parts as accessible objects: the alert (part -1), its text (0) and OK (1); nullptr
// while no box is shown. Made for each box, defunct once it has closed.
AtkObject* ErrorBoxAccessible(int part);

}  // namespace forms::fltk::accessibility
