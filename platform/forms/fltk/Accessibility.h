#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Peer.h"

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
// After every event handled: the keyboard focus may have moved.
void FocusMayHaveMoved();
// The control's peer is going: its accessible objects are defunct from now on.
void Forget(const TControl& control);

}  // namespace forms::fltk::accessibility
