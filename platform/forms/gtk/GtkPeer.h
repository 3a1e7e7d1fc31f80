#pragma once

#include <gtk/gtk.h>

#include "platform/forms/Controls.h"
#include "platform/forms/Peer.h"

namespace forms::gtk {

// What every GTK peer shares: its widget sits in the parent's place box at the control's place,
// scaled; the enablement follows the control's; the widget knows its control; and a screen
// reader hears the control's hint as the description of the widget that takes the focus. The
// widget goes with the peer.
class TGtkPeer : public TControlPeer {
 public:
  // Takes `widget` (a new, floating one) and puts it at the control's place.
  TGtkPeer(TControl& control, GtkWidget* widget);
  ~TGtkPeer() override;

  void Update(TPeerChange change) override;
  void Focus() override;

  TControl& Control() const { return control_; }
  GtkWidget* Widget() const { return widget_; }

  // The control a widget (or the nearest enclosing widget with a peer) belongs to.
  static TControl* ControlOf(GtkWidget* widget);

  // The control's place in its window's layout coordinates.
  TRect WindowBounds() const;
  // The control's place in pixels from its parent's client origin: its window place scaled by
  // the edges, less the parent's scaled origin, so that controls that meet still meet.
  TRect PixelBoundsInParent() const;

 protected:
  // The peers of the control's children put their widgets into `placeBox`.
  void HoldChildrenIn(GtkWidget* placeBox);
  // Shows the control's selection (ItemIndex or Checked), if its kind has one.
  virtual void ShowSelection() {}
  // The widget the keyboard focus goes to.
  virtual GtkWidget* FocusWidget() const { return widget_; }
  // Gives `widget` the hint that shows for the control, for a screen reader to read.
  void Describe(GtkWidget* widget) const;
  // The font of the control's form (the default request outside a form).
  TFont FormFont() const;

 private:
  TControl& control_;
  GtkWidget* widget_;
};

}  // namespace forms::gtk
