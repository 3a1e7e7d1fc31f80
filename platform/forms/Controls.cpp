/*
 * Keeps a tree of controls and mirrors it into native peers made by the backend. Each control
 * holds a raw pointer to its parent, and each container holds a list of raw child pointers.
 * Reparenting and destruction unlink a control from the list, tell the root form through
 * ControlRemoved, and destroy peers children-first. Peers are created parent-first, and only under
 * a parent that has one. Enabled state and hints are resolved by walking up the parents. Tab order
 * is a number per parent, flattened depth-first.
 */
#include "platform/forms/Controls.h"

#include <algorithm>

#include "platform/forms/Forms.h"
#include "platform/sysutils.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
  // A form whose part as a TWinControl is gone has detached its children already.
  if (TForm* form = ParentForm(); form != nullptr && form != this) form->ControlRemoved(this);
  // The peer goes before the control leaves its parent's list, while the parent's peer still
  // exists.
  peer_.reset();
  if (parent_ != nullptr) std::erase(parent_->controls_, this);
}

void TControl::SetParent(TWinControl* parent) {
  // Setting the same parent again keeps the peer and the control's place in the list.
  if (parent == parent_) return;
  if (parent_ != nullptr) {
    if (TForm* form = ParentForm()) form->ControlRemoved(this);
    // The old peer lives inside the old parent's peer, so it is destroyed before the link is cut.
    DestroyPeers();
    std::erase(parent_->controls_, this);
  }
  parent_ = parent;
  if (parent_ == nullptr) return;
  // A tab order is given only once: the third child added gets 2 and keeps it through later moves.
  if (tabOrder_ < 0) tabOrder_ = static_cast<int>(parent_->controls_.size());
  parent_->controls_.push_back(this);
  // Under a parent without a peer, nothing is made yet; the parent's own CreatePeers later reaches
  // this control.
  if (parent_->Peer() != nullptr) CreatePeers();
}

TForm* TControl::ParentForm() const {
  const TControl* control = this;
  while (control->parent_ != nullptr) control = control->parent_;
  // The root itself is returned when it is a form; a root of any other type gives nullptr.
  return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

void TControl::SetBounds(int left, int top, int width, int height) {
  TRect bounds{left, top, width, height};
  // An unchanged rectangle returns early, without a call to DesignChanged.
  if (bounds == bounds_) return;
  DesignChanged();
  bounds_ = bounds;
}

void TControl::SetCaption(std::string caption) {
  if (caption == caption_) return;
  DesignChanged();
  caption_ = std::move(caption);
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  EnabledChanged();
}

bool TControl::EnabledInParents() const {
  // One disabled ancestor is enough to make the control count as disabled.
  for (const TControl* control = this; control != nullptr; control = control->parent_)
    if (!control->enabled_) return false;
  return true;
}

bool TControl::ShowHint() const {
  // The control follows its parent until SetShowHint gives it a value of its own.
  if (parentShowHint_ && parent_ != nullptr) return parent_->ShowHint();
  return showHint_;
}

void TControl::SetShowHint(bool showHint) {
  showHint_ = showHint;
  parentShowHint_ = false;
}

bool TControl::CanFocus() const {
  return TakesFocus() && EnabledInParents();
}

void TControl::SetFocus() {
  TForm* form = ParentForm();
  if (form == nullptr || !CanFocus())
    throw Exception("Cannot focus a disabled or invisible window");
  form->FocusControl(this);
}

bool TControl::Focused() const {
  TForm* form = ParentForm();
  return form != nullptr && form->ActiveControl() == this;
}

const TControl* TControl::HintShownBy() const {
  if (!ShowHint()) return nullptr;
  // The hint comes from the nearest control, this one or an ancestor, whose hint is not empty.
  for (const TControl* control = this; control != nullptr; control = control->Parent())
    if (!control->Hint().empty()) return control;
  return nullptr;
}

void TControl::UpdatePeer(TPeerChange change) {
  if (peer_) peer_->Update(change);
}

void TControl::CreatePeers() {
  if (!peer_) peer_ = MakePeer();
}

void TControl::DestroyPeers() {
  peer_.reset();
}

void TControl::EnabledChanged() {
  UpdatePeer(TPeerChange::Enabled);
}

TWinControl::~TWinControl() {
  if (TForm* form = ParentForm(); form != nullptr && form != this) form->ControlRemoved(this);
  // Native children live inside the native parent: take them down first, while both exist.
  DestroyPeers();
  // Children are only unlinked, not deleted, so their own destructors later find no parent.
  for (TControl* control : controls_) control->parent_ = nullptr;
  controls_.clear();
}

TControl* TWinControl::ControlAtPos(int x, int y) const {
  // The search runs from the last child added, so that child wins where siblings overlap.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* control = *it;
    if (!control->BoundsRect().Contains(x, y)) continue;
    if (auto* container = dynamic_cast<TWinControl*>(control)) {
      // The point is moved into the child's frame: (50, 40) in a container at left 10, top 20
      // becomes (40, 20). When no inner control is hit, the container itself is returned.
      if (TControl* inner = container->ControlAtPos(x - control->Left(), y - control->Top()))
        return inner;
    }
    return control;
  }
  return nullptr;
}

std::vector<TControl*> TWinControl::TabOrderList() const {
  std::vector<TControl*> list;
  AppendTabOrder(list);
  return list;
}

std::vector<TControl*> TWinControl::ChildrenInTabOrder() const {
  std::vector<TControl*> children = controls_;
  // stable_sort keeps children with equal tab orders in the order they were added.
  std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
    return a->TabOrder() < b->TabOrder();
  });
  return children;
}

void TWinControl::AppendTabOrder(std::vector<TControl*>& list) const {
  for (TControl* control : ChildrenInTabOrder()) {
    list.push_back(control);
    // A container is followed by all of its own children before its next sibling.
    if (auto* container = dynamic_cast<TWinControl*>(control)) container->AppendTabOrder(list);
  }
}

void TWinControl::CreatePeers() {
  TControl::CreatePeers();
  // When the backend gives no peer, the children are skipped too.
  if (!peer_) return;  // a backend without peers
  for (TControl* control : controls_) control->CreatePeers();
}

void TWinControl::DestroyPeers() {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) (*it)->DestroyPeers();
  TControl::DestroyPeers();
}

void TWinControl::EnabledChanged() {
  TControl::EnabledChanged();
  // Each child refreshes its peer, since its effective state depends on this control's state.
  for (TControl* control : controls_) control->EnabledChanged();
}
