#pragma once

#include <atk/atk.h>

namespace forms::fltk::accessibility {

// ATK's key-event listeners (the bridge adds one, through which a screen reader hears and may
// take every key typed into our windows), kept for KeyTaken.
guint AddKeyEventListener(AtkKeySnoopFunc listener, gpointer data);
void RemoveKeyEventListener(guint id);

}  // namespace forms::fltk::accessibility
