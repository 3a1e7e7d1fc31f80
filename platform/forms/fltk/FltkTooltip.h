#pragma once

#include <functional>
#include <string>

#include "platform/forms/Graphics.h"

namespace forms::fltk {

// The hint window, as the desktop's tooltips behave. It follows the pointer over a form: a hint
// shows after the pointer has rested half a second where that hint applies, and only if it
// still applies where the pointer is then; it goes after five seconds, when the pointer moves
// to where another hint (or none) applies, leaves the window, or the user clicks or types.
// After a click or a timeout the same hint does not come back until the pointer has moved to
// another one. It is placed by the pointer and always wholly on its screen. The window is named
// by its text, so tools can read what it shows.
class TTooltip {
 public:
  // The hint that applies where the pointer is now (empty: none, or not over the window).
  using THintAtPointer = std::function<std::string()>;

  // The pointer is where `hint` applies (empty: none); `hintNow` is asked again before the hint
  // shows.
  static void PointerAt(const std::string& hint, const TFont& font, THintAtPointer hintNow);
  // The user clicked or typed: the hint goes and stays away for now.
  static void Dismiss();
  // The pointer left the window.
  static void Leave();
};

}  // namespace forms::fltk
