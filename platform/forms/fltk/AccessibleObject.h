#pragma once

#include <atk/atk.h>

class TControl;

namespace forms::fltk::accessibility {

// What an accessible object stands for. Radio buttons and list items are not controls of their
// own: they are an item of their group or list.
enum class TAccessibleKind {
  Application,
  Dialog,
  Panel,        // a group box, named by its caption
  RadioGroup,   // a panel too, holding its radio buttons
  RadioButton,  // item of a radio group
  CheckBox,
  PushButton,
  List,
  ListItem,     // item of a list
  Alert,        // the error box; its parts are items 0 (the text) and 1 (OK)
  AlertText,    // the error box's text, a label
  AlertButton,  // the error box's OK
};

struct TAccessible {
  AtkObject base;
  TAccessibleKind kind;
  TControl* control;  // nullptr for the application, and once the control's peer is gone
  int item;           // the item of a radio button or list item; -1 otherwise
  int shownIndex;     // a radio group's or list's selection as last reported
  bool gone;          // an error box's part, once its box has closed
};

// A new object (one reference, the caller's); its parent is set from the tree.
AtkObject* NewAccessible(TAccessibleKind kind, TControl* control, int item);
TAccessible* AsAccessible(AtkObject* object);

// Registers the object types, so that their signals and interfaces exist before the bridge
// looks them up by name.
void RegisterAccessibleTypes();

}  // namespace forms::fltk::accessibility
