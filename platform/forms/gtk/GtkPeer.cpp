/*
 * Ties a control to a GTK widget. The constructor sinks the floating widget, tags it with the peer
 * so ControlOf can walk up the widget parents to the control, and puts it into the place box that
 * the parent's peer registered through HoldChildrenIn. A child whose parent has registered no box
 * is left unplaced. Positions come from WindowBounds, the layout offsets summed over every parent
 * below the form, which are then scaled and made relative to the parent's scaled origin. The
 * destructor clears the registration, the tag and the parenting before it destroys the widget.
 */
#include "platform/forms/gtk/GtkPeer.h"

#include <unordered_map>

#include "platform/forms/Forms.h"
#include "platform/forms/gtk/GtkStyle.h"
#include "platform/forms/gtk/PlaceBox.h"

namespace forms::gtk {
namespace {

constexpr const char* PeerKey = "corvanta-peer";

// A function-local static, filled by HoldChildrenIn and cleared for each control by its peer's
// destructor.
std::unordered_map<const TControl*, GtkWidget*>& Containers() {
  static std::unordered_map<const TControl*, GtkWidget*> containers;
  return containers;
}

}  // namespace

TGtkPeer::TGtkPeer(TControl& control, GtkWidget* widget) : control_(control), widget_(widget) {
  // Sinking the widget makes its reference the peer's own, so the widget stays alive until the
  // destructor's unref.
  g_object_ref_sink(widget_);
  g_object_set_data(G_OBJECT(widget_), PeerKey, this);
  if (auto found = Containers().find(control_.Parent()); found != Containers().end()) {
    const TRect r = PixelBoundsInParent();
    PlaceBoxPut(found->second, widget_, r.Left, r.Top, r.Width, r.Height);
  }
  gtk_widget_set_sensitive(widget_, control_.Enabled());
  // A window shows when its form says so; a control, with its window.
  if (!GTK_IS_WINDOW(widget_)) gtk_widget_show(widget_);
}

TGtkPeer::~TGtkPeer() {
  Containers().erase(&control_);
  // Clears the tag first, so ControlOf no longer finds this peer while the widget is being torn
  // down.
  g_object_set_data(G_OBJECT(widget_), PeerKey, nullptr);
  if (GtkWidget* parent = gtk_widget_get_parent(widget_))
    gtk_container_remove(GTK_CONTAINER(parent), widget_);
  gtk_widget_destroy(widget_);
  g_object_unref(widget_);
}

TControl* TGtkPeer::ControlOf(GtkWidget* widget) {
  for (; widget != nullptr; widget = gtk_widget_get_parent(widget))
    if (auto* peer = static_cast<TGtkPeer*>(g_object_get_data(G_OBJECT(widget), PeerKey)))
      return &peer->control_;
  return nullptr;
}

void TGtkPeer::Update(TPeerChange change) {
  if (change == TPeerChange::Enabled)
    gtk_widget_set_sensitive(widget_, control_.Enabled());  // GTK greys what is inside too
  else
    ShowSelection();
}

void TGtkPeer::Focus() {
  gtk_widget_grab_focus(FocusWidget());
}

void TGtkPeer::HoldChildrenIn(GtkWidget* placeBox) {
  Containers()[&control_] = placeBox;
}

void TGtkPeer::Describe(GtkWidget* widget) const {
  const TControl* shownBy = control_.HintShownBy();
  if (shownBy == nullptr || shownBy->Hint().empty()) return;
  atk_object_set_description(gtk_widget_get_accessible(widget), shownBy->Hint().c_str());
}

TRect TGtkPeer::WindowBounds() const {
  TRect r = control_.BoundsRect();
  // A form is the origin of its own window, so its place starts at 0,0.
  if (dynamic_cast<const TForm*>(&control_) != nullptr) return {0, 0, r.Width, r.Height};
  // The form itself (the parent that has no parent) is not added: a button at (5,5) in a group at
  // (10,20) on a form gives (15,25).
  for (const TWinControl* p = control_.Parent(); p != nullptr && p->Parent() != nullptr;
       p = p->Parent()) {
    r.Left += p->Left();
    r.Top += p->Top();
  }
  return r;
}

TRect TGtkPeer::PixelBoundsInParent() const {
  TRect r = DisplayScale().Pixels(WindowBounds());
  const TWinControl* parent = control_.Parent();
  // When the parent is the form, the window place is already relative to the parent's client
  // origin, so nothing is subtracted.
  if (parent != nullptr && parent->Parent() != nullptr) {
    if (auto* parentPeer = dynamic_cast<TGtkPeer*>(parent->Peer())) {
      const TRect origin = DisplayScale().Pixels(parentPeer->WindowBounds());
      r.Left -= origin.Left;
      r.Top -= origin.Top;
    }
  }
  return r;
}

TFont TGtkPeer::FormFont() const {
  const TForm* form = control_.ParentForm();
  return form != nullptr ? form->Font() : TFont{};
}

}  // namespace forms::gtk
