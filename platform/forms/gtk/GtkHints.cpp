#include "platform/forms/gtk/GtkHints.h"

#include <algorithm>
#include <string>

#include "platform/forms/Forms.h"
#include "platform/forms/gtk/GtkStyle.h"

namespace forms::gtk {
namespace {

bool heldBack = false;
// The hint showing now (empty: none).
std::string shownHint;
// The hint a click or a key took down, which stays down while it applies; whether one did.
std::string dismissedHint;
bool dismissed = false;
// The form whose hints show, and its window.
TForm* hintForm = nullptr;
GtkWidget* hintWindow = nullptr;

// Keeps the tooltip window wholly on its monitor. GTK places it for the size it had when placed;
// a hint of another length, put in as the last one went, may then stand past the edge.
gboolean KeepOnScreen(GtkWidget* window, GdkEventConfigure* place, gpointer) {
  GdkMonitor* monitor =
      gdk_display_get_monitor_at_window(gtk_widget_get_display(window), place->window);
  if (monitor == nullptr) return FALSE;
  GdkRectangle screen;
  gdk_monitor_get_geometry(monitor, &screen);
  const int x = std::max(screen.x, std::min(place->x, screen.x + screen.width - place->width));
  const int y = std::max(screen.y, std::min(place->y, screen.y + screen.height - place->height));
  if (x != place->x || y != place->y) gtk_window_move(GTK_WINDOW(window), x, y);
  return FALSE;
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
  static GtkWidget* watched = nullptr;
  if (found != nullptr && found != watched) {
    watched = found;
    g_signal_connect(found, "configure-event", G_CALLBACK(KeepOnScreen), nullptr);
  }
  return found;
}

gboolean QueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboardMode, GtkTooltip* tooltip,
                      TForm* form) {
  if (heldBack || keyboardMode) {
    shownHint.clear();
    return FALSE;
  }
  const int layoutX = DisplayScale().Layout(x);
  const int layoutY = DisplayScale().Layout(y);
  const std::string hint = form->HintAt(layoutX, layoutY);
  if ((dismissed && hint == dismissedHint) || hint.empty()) {
    shownHint.clear();
    return FALSE;
  }
  dismissed = false;
  if (!shownHint.empty() && hint != shownHint) {
    // Another control's hint: the one showing goes, and the new one comes as a hint of its own,
    // placed (on the screen) for its own size rather than where the last one stood.
    shownHint.clear();
    g_idle_add(
        +[](gpointer) -> gboolean {
          gtk_tooltip_trigger_tooltip_query(gdk_display_get_default());
          return G_SOURCE_REMOVE;
        },
        nullptr);
    return FALSE;
  }
  shownHint = hint;
  // No tip area: GTK asks again at every move of the pointer while the hint shows, so the hint
  // follows the pointer from control to control, and goes where none applies.
  gtk_tooltip_set_text(tooltip, hint.c_str());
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
