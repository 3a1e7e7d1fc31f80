#include "platform/forms/gtk/GtkHints.h"

#include <string>

#include "platform/forms/Forms.h"
#include "platform/forms/gtk/GtkStyle.h"

namespace forms::gtk {
namespace {

bool heldBack = false;
// The hint a click or a key took down, which stays down while it applies; whether one did.
std::string dismissedHint;
bool dismissed = false;
// The form whose hints show, and its window.
TForm* hintForm = nullptr;
GtkWidget* hintWindow = nullptr;

// The control under (x, y) of the form's client area, in pixels from the window's origin: the
// area the hint applies to, so that GTK takes it down when the pointer leaves it.
GdkRectangle PixelPlaceAt(const TForm& form, int x, int y) {
  const TControl* control = form.ControlAtPos(x, y);
  if (control == nullptr)
    return {0, 0, DisplayScale().Pixels(form.Width()), DisplayScale().Pixels(form.Height())};
  TRect r = control->BoundsRect();
  for (const TWinControl* p = control->Parent(); p != nullptr && p->Parent() != nullptr;
       p = p->Parent()) {
    r.Left += p->Left();
    r.Top += p->Top();
  }
  const TRect pixels = DisplayScale().Pixels(r);
  return {pixels.Left, pixels.Top, pixels.Width, pixels.Height};
}

// GTK's tooltip window, which it makes before it asks for a tooltip's text.
GtkWidget* TooltipWindow() {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* w = windows; w != nullptr && found == nullptr; w = w->next)
    if (gtk_window_get_window_type(GTK_WINDOW(w->data)) == GTK_WINDOW_POPUP &&
        gtk_window_get_type_hint(GTK_WINDOW(w->data)) == GDK_WINDOW_TYPE_HINT_TOOLTIP)
      found = GTK_WIDGET(w->data);
  g_list_free(windows);
  return found;
}

gboolean QueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboardMode, GtkTooltip* tooltip,
                      TForm* form) {
  if (heldBack || keyboardMode) return FALSE;
  const int layoutX = DisplayScale().Layout(x);
  const int layoutY = DisplayScale().Layout(y);
  const std::string hint = form->HintAt(layoutX, layoutY);
  if (dismissed && hint == dismissedHint) return FALSE;
  dismissed = false;
  if (hint.empty()) return FALSE;
  gtk_tooltip_set_text(tooltip, hint.c_str());
  const GdkRectangle area = PixelPlaceAt(*form, layoutX, layoutY);
  gtk_tooltip_set_tip_area(tooltip, &area);
  if (GtkWidget* window = TooltipWindow()) gtk_window_set_title(GTK_WINDOW(window), hint.c_str());
  return TRUE;
}

}  // namespace

void ShowHintsOf(TForm& form, GtkWidget* window) {
  hintForm = &form;
  hintWindow = window;
  gtk_widget_set_has_tooltip(window, TRUE);
  g_signal_connect(window, "query-tooltip", G_CALLBACK(QueryTooltip), &form);
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) {
                     hintForm = nullptr;
                     hintWindow = nullptr;
                   }),
                   nullptr);
}

void DismissHint() {
  GdkWindow* window = hintWindow != nullptr ? gtk_widget_get_window(hintWindow) : nullptr;
  if (window == nullptr) return;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return;
  int x = 0, y = 0;
  gdk_window_get_device_position(window, pointer, &x, &y, nullptr);
  dismissedHint = hintForm->HintAt(DisplayScale().Layout(x), DisplayScale().Layout(y));
  dismissed = true;
}

void HoldBackHints(bool holdBack) {
  heldBack = holdBack;
  if (holdBack) gtk_tooltip_trigger_tooltip_query(gdk_display_get_default());
}

}  // namespace forms::gtk
