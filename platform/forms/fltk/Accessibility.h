#pragma once

#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Peer.h"

class Fl_Widget;
class Fl_Window;

// The window as assistive technologies see it, over AT-SPI: an ATK object per control and per
// item of a list or radio group, read from the window classes, served by the at-spi2-atk bridge
// from FLTK's own loop. All of it stays asleep, and nothing of it is loaded, unless an
// accessibility bus runs when the message loop starts.
namespace forms::fltk::accessibility {

// Whether the bridge was started; every report below returns at once while it was not.
bool Active();

// At the start of the message loop, the form shown: joins the accessibility bus, if one runs.
void Start();

// A peer's report that its control changed (what the control's own Update received).
void Changed(TControl& control, TPeerChange change);
// The keyboard focus, or the window that has the keyboard, may have moved.
void FocusMayHaveMoved();
// After every event handled: the same, told once the events read with it have all been handled.
void FocusMayHaveMovedByEvent();
// Reports the active window and the focus as they are, as if nothing had been reported before:
// for listeners that have only just come.
void ReportAfresh();
// The control's peer is going: its accessible objects are defunct from now on.
void Forget(const TControl& control);

// A key press or release (FL_KEYBOARD, FL_KEYUP) about to be handled: handed to the key-event
// listeners first. True where one of them took it, and the window must not see it.
bool KeyTaken(int event);

// The error box, shown with its focus on OK: an alert on the bus, named by its caption, holding
// its text and OK, until ErrorBoxClosed (after the keyboard has gone back where it was).
void ErrorBoxShown(Fl_Window& box, Fl_Widget& textWidget, Fl_Widget& ok, const std::string& caption,
                   const std::string& text);
void ErrorBoxClosed();

}  // namespace forms::fltk::accessibility
