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
// Runs the queued clicks now. Called while a reaction runs, for the requests that came during
// it: they meet DeliverUserEvent's refusal there, and none is left to run after the reaction.
void ServeQueuedClicks();

// The click itself, through DeliverUserEvent: what the control's peer does for a user's click.
void ClickNow(TControl& control, int item);

}  // namespace forms::fltk::accessibility
