// The accessible objects of the window and the events they report: each made when the bridge
// first asks for it, each told of its control's changes through the control's peer.
#include "platform/forms/fltk/AccessibleTree.h"
#include "platform/forms/fltk/AtkLibrary.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <map>
#include <utility>

#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/fltk/Accessibility.h"
#include "platform/forms/fltk/AccessibleActions.h"
#include "platform/forms/fltk/AccessibleErrorBox.h"
#include "platform/forms/fltk/AccessibleObject.h"
#include "platform/forms/fltk/FltkPeer.h"

namespace forms::fltk::accessibility {
namespace {

using Kind = TAccessibleKind;

// Keyed by control and item (-1: the control itself).
using TKey = std::pair<const TControl*, int>;

std::map<TKey, AtkObject*>& Objects() {
  static std::map<TKey, AtkObject*> objects;
  return objects;
}

AtkObject* Existing(const TControl& control, int item) {
  auto found = Objects().find({&control, item});
  return found != Objects().end() ? found->second : nullptr;
}

Kind KindOf(const TControl& control) {
  if (dynamic_cast<const TForm*>(&control) != nullptr) return Kind::Dialog;
  if (dynamic_cast<const TRadioGroup*>(&control) != nullptr) return Kind::RadioGroup;
  if (dynamic_cast<const TListBox*>(&control) != nullptr) return Kind::List;
  if (dynamic_cast<const TCheckBox*>(&control) != nullptr) return Kind::CheckBox;
  if (dynamic_cast<const TButton*>(&control) != nullptr) return Kind::PushButton;
  return Kind::Panel;
}

AtkObject* lastFocus = nullptr;   // holds a reference
AtkObject* lastActive = nullptr;  // holds a reference

// The object that has the keyboard focus: in the active window, the focused control's (a radio
// group's selected button) or the error box's OK; nullptr where no object of ours has it.
AtkObject* FocusedObject() {
  AtkObject* window = ActiveWindowAccessible();
  if (window == nullptr) return nullptr;
  const TAccessible& active = *AsAccessible(window);
  if (const TShownErrorBox* box = ShownErrorBox(); box != nullptr && active.kind == Kind::Alert)
    return Fl::focus() == box->ok ? ErrorBoxAccessible(1) : nullptr;
  const auto* form = dynamic_cast<const TForm*>(active.control);
  if (form == nullptr || form->ActiveControl() == nullptr) return nullptr;
  TControl& control = *form->ActiveControl();
  if (auto* group = dynamic_cast<TRadioGroup*>(&control))
    return group->ItemIndex() >= 0 ? ItemAccessible(control, group->ItemIndex()) : nullptr;
  return AccessibleOf(control);
}

void NotifyEnabled(AtkObject* object, bool enabled) {
  Atk().atk_object_notify_state_change_(object, ATK_STATE_ENABLED, enabled);
  Atk().atk_object_notify_state_change_(object, ATK_STATE_SENSITIVE, enabled);
}

// A radio group's or list's selection moved: the old item is unchecked (unselected), the new
// one checked (selected), the list reports its selection change.
void SelectionMoved(TControl& control, AtkObject* object, int now) {
  TAccessible& self = *AsAccessible(object);
  const int before = self.shownIndex;
  if (before == now) return;
  self.shownIndex = now;
  const AtkStateType state = self.kind == Kind::List ? ATK_STATE_SELECTED : ATK_STATE_CHECKED;
  if (before >= 0)
    Atk().atk_object_notify_state_change_(ItemAccessible(control, before), state, FALSE);
  if (now >= 0) Atk().atk_object_notify_state_change_(ItemAccessible(control, now), state, TRUE);
  if (self.kind == Kind::List) Atk().g_signal_emit_by_name_(object, "selection-changed");
}

}  // namespace

AtkObject* ApplicationAccessible() {
  static AtkObject* application = NewAccessible(Kind::Application, nullptr, -1);
  return application;
}

AtkObject* AccessibleOf(TControl& control) {
  if (AtkObject* existing = Existing(control, -1)) return existing;
  AtkObject* object = NewAccessible(KindOf(control), &control, -1);
  Atk().atk_object_set_parent_(object, control.Parent() != nullptr ? AccessibleOf(*control.Parent())
                                                                   : ApplicationAccessible());
  Objects()[{&control, -1}] = object;
  return object;
}

AtkObject* ItemAccessible(TControl& control, int item) {
  if (AtkObject* existing = Existing(control, item)) return existing;
  const Kind kind = KindOf(control) == Kind::List ? Kind::ListItem : Kind::RadioButton;
  AtkObject* object = NewAccessible(kind, &control, item);
  Atk().atk_object_set_parent_(object, AccessibleOf(control));
  Objects()[{&control, item}] = object;
  return object;
}

void Changed(TControl& control, TPeerChange change) {
  if (!Active()) return;
  AtkObject* object = Existing(control, -1);
  if (object == nullptr) return;  // never asked for: no one to tell
  switch (change) {
    case TPeerChange::Enabled: {
      const bool enabled = control.EnabledInParents();
      NotifyEnabled(object, enabled);
      for (const auto& [key, item] : Objects())
        if (key.first == &control && key.second >= 0) NotifyEnabled(item, enabled);
      break;
    }
    case TPeerChange::Selection:
      if (auto* box = dynamic_cast<TCheckBox*>(&control))
        Atk().atk_object_notify_state_change_(object, ATK_STATE_CHECKED, box->Checked());
      else if (auto* group = dynamic_cast<TRadioGroup*>(&control))
        SelectionMoved(control, object, group->ItemIndex());
      else if (auto* list = dynamic_cast<TListBox*>(&control))
        SelectionMoved(control, object, list->ItemIndex());
      FocusMayHaveMoved();  // a radio group's focus goes with its selection
      break;
  }
}

namespace {

// A window's activation, as a toolkit reports it when its window gains or loses the keyboard:
// the state, then the window event.
void NotifyActive(AtkObject* window, bool active) {
  Atk().atk_object_notify_state_change_(window, ATK_STATE_ACTIVE, active);
  Atk().g_signal_emit_by_name_(window, active ? "activate" : "deactivate");
}

// The window that has the keyboard changed: the one left is deactivated (its focus going first),
// the one come to activated (its focus following).
void ActivationMayHaveChanged() {
  AtkObject* now = ActiveWindowAccessible();
  if (now == lastActive) return;
  AtkObject* before = lastActive;
  lastActive = now != nullptr ? static_cast<AtkObject*>(Atk().g_object_ref_(now)) : nullptr;
  if (before != nullptr) {
    if (lastFocus != nullptr) {
      Atk().atk_object_notify_state_change_(lastFocus, ATK_STATE_FOCUSED, FALSE);
      Atk().g_object_unref_(lastFocus);
      lastFocus = nullptr;
    }
    NotifyActive(before, false);
    Atk().g_object_unref_(before);
  }
  if (now != nullptr) NotifyActive(now, true);
}

}  // namespace

AtkObject* ActiveWindowAccessible() {
  Fl_Widget* focus = Fl::focus();
  Fl_Window* top = focus != nullptr ? focus->top_window() : nullptr;
  if (top == nullptr) return nullptr;
  if (const TShownErrorBox* box = ShownErrorBox(); box != nullptr && top == box->window)
    return ErrorBoxAccessible(-1);
  TControl* control = TFltkPeer::ControlOf(top);
  return control != nullptr && dynamic_cast<TForm*>(control) != nullptr ? AccessibleOf(*control)
                                                                        : nullptr;
}

void FocusMayHaveMoved() {
  if (!Active()) return;
  ActivationMayHaveChanged();
  AtkObject* now = FocusedObject();
  if (now == lastFocus) return;
  AtkObject* before = lastFocus;
  lastFocus = now != nullptr ? static_cast<AtkObject*>(Atk().g_object_ref_(now)) : nullptr;
  if (before != nullptr) {
    Atk().atk_object_notify_state_change_(before, ATK_STATE_FOCUSED, FALSE);
    Atk().g_object_unref_(before);
  }
  if (now != nullptr) Atk().atk_object_notify_state_change_(now, ATK_STATE_FOCUSED, TRUE);
}

namespace {

bool focusMoveToTell = false;

void TellFocusMove(void*) {
  if (!focusMoveToTell) return;
  focusMoveToTell = false;
  FocusMayHaveMoved();
}

}  // namespace

void FocusMayHaveMovedByEvent() {
  if (!Active()) return;
  // The keyboard passes from one window to another in two events (out of one, into the other,
  // and the X server sends more after them), read together and handled in one turn of FLTK's
  // loop: a screen reader hears of the move once before FLTK waits again, not of the moment
  // between, when no window of ours seems to have it.
  if (!focusMoveToTell && !Fl::has_check(TellFocusMove)) Fl::add_check(TellFocusMove);
  focusMoveToTell = true;
}

void ReportAfresh() {
  if (!Active()) return;
  for (AtkObject** reported : {&lastActive, &lastFocus}) {
    if (*reported != nullptr) Atk().g_object_unref_(*reported);
    *reported = nullptr;
  }
  FocusMayHaveMoved();
}

void Forget(const TControl& control) {
  DropQueuedClicks(control);
  for (auto it = Objects().begin(); it != Objects().end();) {
    if (it->first.first != &control) {
      ++it;
      continue;
    }
    AtkObject* object = it->second;
    it = Objects().erase(it);
    AsAccessible(object)->control = nullptr;
    if (Active()) Atk().atk_object_notify_state_change_(object, ATK_STATE_DEFUNCT, TRUE);
    Atk().g_object_unref_(object);
  }
}

}  // namespace forms::fltk::accessibility
