/*
 * Keeps a radio group's items and the index of its selected button. Changes to the item list come
 * back through the hook the constructor installs, so the index stays in range. Program changes go
 * through SetItemIndex and the user's through UserSelect. Each change of the index is passed on to
 * the peer.
 */
#include "platform/forms/ExtCtrls.h"

#include "platform/forms/Backend.h"

TRadioGroup::TRadioGroup(TComponent* AOwner) : TWinControl(AOwner) {
  items_.onChange_ = [this] { ItemsChanged(); };
}

void TRadioGroup::SetItemIndex(int index) {
  // Out-of-range indexes are clamped, not rejected: an index past the end selects the last button,
  // and with no items Count() - 1 gives -1.
  if (index < 0) index = -1;
  if (index >= items_.Count()) index = items_.Count() - 1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  UpdatePeer(TPeerChange::Selection);
}

void TRadioGroup::UserSelect(int index) {
  // Unlike SetItemIndex, a user's out-of-range index is ignored rather than clamped.
  if (!EnabledInParents() || index < 0 || index >= items_.Count()) return;
  SetItemIndex(index);
}

TRect TRadioGroup::ButtonBounds(int index, int textHeight) const {
  const int count = items_.Count();
  if (count == 0) return {};
  // For example, Height 100, textHeight 15 and 3 items: below = 80 and step = 26. The spare 2
  // pixels centre the column, so top = 17 and button 1 starts at 43.
  const int below = Height() - textHeight - 5;
  const int step = below / count;
  const int top = textHeight + 1 + (below % count) / 2;
  return {8, top + index * step, Width() - 10, step};
}

void TRadioGroup::ItemsChanged() {
  DesignChanged();
  // Shrinking the list clamps the selection to the new last item, or to -1 when it is empty.
  if (itemIndex_ >= items_.Count()) itemIndex_ = items_.Count() - 1;
}

std::unique_ptr<TControlPeer> TRadioGroup::MakePeer() {
  return forms::backend::CreatePeer(*this);
}
