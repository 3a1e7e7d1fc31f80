#pragma once

#include <atk/atk.h>

class TControl;

namespace forms::fltk::accessibility {

// The objects, made when first asked for and kept while their control's peer lives. None of the
// returned pointers carries a reference of its own.
AtkObject* ApplicationAccessible();
AtkObject* AccessibleOf(TControl& control);
AtkObject* ItemAccessible(TControl& control, int item);

// The window of ours that has the keyboard (the form's dialog or the error box's alert); nullptr
// while another program's has it.
AtkObject* ActiveWindowAccessible();

}  // namespace forms::fltk::accessibility
