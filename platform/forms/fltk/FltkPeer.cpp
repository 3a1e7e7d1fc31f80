/*
 * Maps between controls and their FLTK widgets through two process-wide tables: Peers, from each
 * widget to its peer, and Containers, from a control to the group its children's widgets go into.
 * A peer's constructor registers its widget and adds it to the parent's group, so the parent's
 * peer must have called HoldChildrenIn before its children's peers are made; the destructor takes
 * both entries out again. Bounds are summed in layout coordinates and only then scaled. The key
 * tests read the event FLTK is handling at the moment.
 */
#include "platform/forms/fltk/FltkPeer.h"

#include <FL/Fl.H>
#include <unordered_map>

#include "platform/forms/Forms.h"
#include "platform/forms/fltk/Accessibility.h"
#include "platform/forms/fltk/FltkScale.h"

namespace forms::fltk {
namespace {

std::unordered_map<const Fl_Widget*, TFltkPeer*>& Peers() {
  static std::unordered_map<const Fl_Widget*, TFltkPeer*> peers;
  return peers;
}

std::unordered_map<const TControl*, Fl_Group*>& Containers() {
  static std::unordered_map<const TControl*, Fl_Group*> containers;
  return containers;
}

}  // namespace

TFltkPeer::TFltkPeer(TControl& control, Fl_Widget* widget) : control_(control), widget_(widget) {
  Peers()[widget_] = this;
  // When the parent holds no group, the widget is added to none.
  if (auto found = Containers().find(control_.Parent()); found != Containers().end())
    found->second->add(widget_);
  const TRect r = DisplayScale().Pixels(WindowBounds());
  widget_->resize(r.Left, r.Top, r.Width, r.Height);
  widget_->copy_label(control_.Caption().c_str());
  const TFltkFont font = Font();
  widget_->labelfont(font.Face);
  widget_->labelsize(font.Size);
  ShowEnabled();
}

TFltkPeer::~TFltkPeer() {
  accessibility::Forget(control_);
  Peers().erase(widget_);
  Containers().erase(&control_);
  if (Fl_Group* parent = widget_->parent()) parent->remove(widget_);
  delete widget_;
}

TControl* TFltkPeer::ControlOf(const Fl_Widget* widget) {
  // Walks up through the parents, so an inner widget of a compound control still finds the control
  // that owns it.
  for (; widget != nullptr; widget = widget->parent())
    if (auto found = Peers().find(widget); found != Peers().end()) return &found->second->control_;
  return nullptr;
}

Fl_Widget* TFltkPeer::WidgetOf(const TControl& control) {
  // Searches every peer in turn, since the table is keyed by widget, not by control.
  for (const auto& [widget, peer] : Peers())
    if (&peer->control_ == &control) return peer->widget_;
  return nullptr;
}

void TFltkPeer::Update(TPeerChange change) {
  if (change == TPeerChange::Enabled)
    ShowEnabled();
  else
    ShowSelection();
  widget_->redraw();
  accessibility::Changed(control_, change);
}

void TFltkPeer::ShowEnabled() {
  // FLTK greys a widget inside a deactivated group by itself.
  if (control_.Enabled())
    widget_->activate();
  else
    widget_->deactivate();
}

void TFltkPeer::Focus() {
  widget_->take_focus();
}

void TFltkPeer::HoldChildrenIn(Fl_Group* group) {
  Containers()[&control_] = group;
}

TRect TFltkPeer::WindowBounds() const {
  TRect r = control_.BoundsRect();
  if (dynamic_cast<const TForm*>(&control_) != nullptr) return r;
  // Adds each ancestor's offset but stops before the one without a parent, whose own position is
  // not part of window coordinates: a button at (5,5) in a panel at (10,20) on the form ends up at
  // (15,25).
  for (const TWinControl* p = control_.Parent(); p != nullptr && p->Parent() != nullptr;
       p = p->Parent()) {
    r.Left += p->Left();
    r.Top += p->Top();
  }
  return r;
}

TFont TFltkPeer::FormFont() const {
  const TForm* form = control_.ParentForm();
  return form != nullptr ? form->Font() : TFont{};
}

TFltkFont TFltkPeer::Font() const {
  return ResolveFont(FormFont());
}

int TFltkPeer::TextHeight() const {
  return FormFont().PixelHeight();
}

bool IsArrowKeyEvent(int event) {
  if (event != FL_KEYBOARD) return false;
  const int key = Fl::event_key();
  return key == FL_Up || key == FL_Down || key == FL_Left || key == FL_Right;
}

bool IsPlainKeyEvent(int event) {
  // Shift is not tested, so Shift+Enter or a capital letter still counts as a plain key.
  return event == FL_KEYBOARD && (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) == 0;
}

bool IsEnterKeyEvent(int event) {
  if (!IsPlainKeyEvent(event)) return false;
  const int key = Fl::event_key();
  return key == FL_Enter || key == FL_KP_Enter;
}

}  // namespace forms::fltk
