#pragma once

class TControl;

namespace forms::fltk::accessibility {

// Clicks asked for through AT-SPI run from FLTK's loop a moment later, as the user's own click
// would, and not inside the bridge's call: a Play holds the loop until the game ends, and the
// caller must have its answer long before that. `item` is the radio button or list row, -1 for
// the control itself.
void QueueClick(TControl& control, int item);
// A control going away takes its queued clicks with it.
void DropQueuedClicks(const TControl& control);

// The click itself, inside DeliverUserEvent: what the control's peer does for a user's click.
// None while another user event's reaction runs (a Play, an error box).
void ClickNow(TControl& control, int item);

}  // namespace forms::fltk::accessibility
