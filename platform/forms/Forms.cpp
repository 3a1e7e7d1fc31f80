/*
 * Shows and hides a form through its peer. It records which control has the keyboard focus and
 * walks the Tab order to move the focus. The single application object runs the main form's
 * message loop and reports Exceptions. A depth counter tells DeliverUserEvent whether a reaction
 * to a user action is still running.
 */
#include "platform/forms/Forms.h"

#include <algorithm>

#include "platform/forms/Backend.h"

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {}

TForm::~TForm() {
  // Clears the application's main-form pointer so it never refers to a destroyed form.
  Application->FormDestroyed(this);
}

void TForm::SetFont(TFont font) {
  DesignChanged();
  font_ = std::move(font);
}

void TForm::Show() {
  CreatePeers();
  visible_ = true;
  // The first Tab stop is focused only after the peer is shown, so FocusControl can hand the focus
  // to a live native control.
  if (TFormPeer* peer = FormPeer()) peer->Show();
  if (activeControl_ == nullptr) SelectNext(true);
}

void TForm::Close() {
  if (!visible_) return;
  visible_ = false;
  if (TFormPeer* peer = FormPeer()) peer->Hide();
}

bool TForm::SelectNext(bool forward) {
  const std::vector<TControl*> list = TabOrderList();
  const size_t count = list.size();
  if (count == 0) return false;
  // A focused control that is not in the list is treated like no focus at all.
  auto found = std::find(list.begin(), list.end(), activeControl_);
  // With nothing focused, start just outside the list, so the first (or last) stop is next.
  size_t from =
      found != list.end() ? static_cast<size_t>(found - list.begin()) : (forward ? count - 1 : 0);
  // The last step comes back to the focused control itself, so a lone focusable control is
  // refocused and true is returned.
  for (size_t step = 1; step <= count; ++step) {
    // For example, with count 4 and the focus at index 3, forward visits 0, 1, 2, 3. Backward adds
    // count before subtracting so the unsigned index never wraps below zero.
    size_t index = forward ? (from + step) % count : (from + count - step) % count;
    if (list[index]->CanFocus()) {
      FocusControl(list[index]);
      return true;
    }
  }
  return false;
}

void TForm::FocusControl(TControl* control) {
  SetActive(control);
  if (control != nullptr && control->Peer() != nullptr) control->Peer()->Focus();
}

void TForm::NoteFocus(TControl* control) {
  // Unlike FocusControl, this only records the change: the native focus is already there.
  SetActive(control);
}

void TForm::SetActive(TControl* control) {
  if (control == activeControl_) return;
  activeControl_ = control;
  if (OnActiveControlChange) OnActiveControlChange(this);
}

void TForm::ControlRemoved(TControl* control) {
  // Walks from the focused control up through its parents. The focus is cleared when the removed
  // control is the focused one or encloses it, and OnActiveControlChange does not fire for this.
  for (const TControl* c = activeControl_; c != nullptr; c = c->Parent())
    if (c == control) {
      activeControl_ = nullptr;
      return;
    }
}

std::string TForm::HintAt(int x, int y) const {
  const TControl* control = ControlAtPos(x, y);
  // A point over no child falls back to the form's own hint.
  if (control == nullptr) control = this;
  const TControl* shownBy = control->HintShownBy();
  return shownBy != nullptr ? shownBy->Hint() : std::string();
}

std::unique_ptr<TControlPeer> TForm::MakePeer() {
  return forms::backend::CreatePeer(*this);
}

namespace {
TApplication theApplication;
}

TApplication* const Application = &theApplication;

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  forms::backend::Initialize();
}

void TApplication::Run() {
  if (mainForm_ == nullptr) return;
  mainForm_->Show();
  forms::backend::RunMessageLoop(*mainForm_);
  // The main-form pointer is cleared before the owned forms are destroyed. From then on
  // ShowException uses a default TFont instead of a form being torn down.
  mainForm_ = nullptr;
  DestroyComponents();
}

void TApplication::DiscardPendingInput() {
  forms::backend::DiscardPendingInput();
}

void TApplication::ShowException(const Exception& error) {
  // The main form's font, which its texts (Japanese among them) were chosen for; before there
  // is one, the default request, for which the backend finds a face all the same.
  forms::backend::ShowErrorBox(title_, ErrorBoxText(error),
                               mainForm_ != nullptr ? mainForm_->Font() : TFont{});
}

void TApplication::HandleException(const Exception& error) {
  if (OnException)
    OnException(this, error);
  else
    ShowException(error);
}

namespace {
// Counts the TUserEventSpan objects now alive; non-zero means a reaction is running.
int userEventDepth = 0;
}

bool UserEventRunning() {
  return userEventDepth > 0;
}

forms::detail::TUserEventSpan::TUserEventSpan() {
  ++userEventDepth;
}

forms::detail::TUserEventSpan::~TUserEventSpan() {
  --userEventDepth;
}

std::string ErrorBoxText(const Exception& error) {
  const std::string& message = error.Message();
  // For example, "Disk full" becomes "Disk full.", while "Disk full." is kept as it is.
  if (message.ends_with(".") || message.ends_with("。")) return message;
  return message + ".";
}
