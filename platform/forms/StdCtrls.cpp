/*
 * Holds the state of the standard controls: buttons, check boxes, list boxes and group boxes. Each
 * User... method is the entry for the user's actions and ignores them while the control or an
 * enclosing one is disabled. It then goes through the same setter as program changes, which tells
 * the peer and fires OnClick where the state really changed.
 */
#include "platform/forms/StdCtrls.h"

#include "platform/forms/Backend.h"

// Replaces every line at once, then reports a single change.
void TStrings::Assign(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  Changed();
}

void TButton::UserClick() {
  if (!EnabledInParents()) return;
  if (OnClick) OnClick(this);
}

std::unique_ptr<TControlPeer> TButton::MakePeer() {
  return forms::backend::CreatePeer(*this);
}

void TCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  UpdatePeer(TPeerChange::Selection);
  // OnClick fires for program changes too, but only when the state actually flips.
  if (OnClick) OnClick(this);
}

void TCheckBox::UserClick() {
  if (!EnabledInParents()) return;
  SetChecked(!checked_);
}

std::unique_ptr<TControlPeer> TCheckBox::MakePeer() {
  return forms::backend::CreatePeer(*this);
}

TListBox::TListBox(TComponent* AOwner) : TControl(AOwner) {
  items_.onChange_ = [this] { ItemsChanged(); };
}

void TListBox::SetItemIndex(int index) {
  // Unlike TRadioGroup, an out-of-range index clears the selection instead of clamping.
  if (index < 0 || index >= items_.Count()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  UpdatePeer(TPeerChange::Selection);
}

void TListBox::UserSelect(int index) {
  if (!EnabledInParents()) return;
  if (index < 0 || index >= items_.Count()) {
    // The user cannot take the selection away: put the native list back as it was.
    UpdatePeer(TPeerChange::Selection);
    return;
  }
  int before = itemIndex_;
  SetItemIndex(index);
  // Choosing the row that is already selected does not fire OnClick.
  if (itemIndex_ != before && OnClick) OnClick(this);
}

void TListBox::UserDoubleClick() {
  if (!EnabledInParents()) return;
  if (OnDblClick) OnDblClick(this);
}

void TListBox::ItemsChanged() {
  DesignChanged();
  // A selection beyond the new item count is cleared instead of being moved.
  if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
}

std::unique_ptr<TControlPeer> TListBox::MakePeer() {
  return forms::backend::CreatePeer(*this);
}

std::unique_ptr<TControlPeer> TGroupBox::MakePeer() {
  return forms::backend::CreatePeer(*this);
}
