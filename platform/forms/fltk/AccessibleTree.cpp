// The accessible objects of the window and the events they report: each made when the bridge
// first asks for it, each told of its control's changes through the control's peer.
#include "platform/forms/fltk/AccessibleTree.h"
#include "platform/forms/fltk/AtkLibrary.h"

#include <map>
#include <utility>

#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/fltk/Accessibility.h"
#include "platform/forms/fltk/AccessibleActions.h"
#include "platform/forms/fltk/AccessibleObject.h"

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

AtkObject* lastFocus = nullptr;  // holds a reference

// The object that has the keyboard focus: the focused control's, a radio group's selected
// button; nullptr where no control of ours has it.
AtkObject* FocusedObject() {
  const TForm* form = Application->MainForm();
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

void FocusMayHaveMoved() {
  if (!Active()) return;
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
