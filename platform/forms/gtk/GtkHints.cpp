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

// Places the tooltip window as the desktop's hints stand: below the pointer's cursor (above it
// where there is no room below), never under the pointer itself, and wholly on its monitor. GTK
// places it for the size it had when placed, and by the pointer only roughly: a hint under the
// pointer would take the pointer from the window it describes.
gboolean PlaceByPointer(GtkWidget* window, GdkEventConfigure* place, gpointer) {
  GdkDisplay* display = gtk_widget_get_display(window);
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, place->window);
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (monitor == nullptr || pointer == nullptr) return FALSE;
  GdkRectangle screen;
  gdk_monitor_get_geometry(monitor, &screen);
  int pointerX = 0, pointerY = 0;
  gdk_device_get_position(pointer, nullptr, &pointerX, &pointerY);
  const int cursor = static_cast<int>(gdk_display_get_default_cursor_size(display));
  int y = pointerY + cursor;
  if (y + place->height > screen.y + screen.height) y = pointerY - place->height - 1;
  const int x = std::max(screen.x, std::min(place->x, screen.x + screen.width - place->width));
  y = std::max(screen.y, std::min(y, screen.y + screen.height - place->height));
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
    g_signal_connect(found, "configure-event", G_CALLBACK(PlaceByPointer), nullptr);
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
  // GDK counts the pointers inside each of its windows and passes on an entry only into a window
  // it counts empty. While the pointer is on a control with an input window of its own (a
  // button), ours counts it out; a window laid over ours and taken away again takes the pointer
  // out of both and brings it back into both, and ours then counts it in. The first move off the
  // control onto the window's own face would bring no entry, and no motion either (GDK sends
  // only the crossing then), so no hint. A window that tells pointers apart gets every crossing.
  g_signal_connect_after(window, "realize", G_CALLBACK(+[](GtkWidget* realized, gpointer) {
                           gdk_window_set_support_multidevice(gtk_widget_get_window(realized),
                                                              TRUE);
                         }),
                         nullptr);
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
  // Without tooltips on the window GTK starts no hint timer either: a pointer that enters the
  // window during a game (a window laid over it goes) costs the launcher nothing.
  if (hintWindow != nullptr) gtk_widget_set_has_tooltip(hintWindow, !holdBack);
  if (holdBack) {
    gtk_tooltip_trigger_tooltip_query(gdk_display_get_default());
    return;
  }
  // The window takes the pointer's motions as hints, one at a time, each asked for by GTK as it
  // handles the last; the one that came during the game went unasked. Reading where the pointer
  // is asks for the next, so the hints follow the pointer again.
  GdkWindow* window = hintWindow != nullptr ? gtk_widget_get_window(hintWindow) : nullptr;
  GdkSeat* seat =
      window != nullptr ? gdk_display_get_default_seat(gdk_window_get_display(window)) : nullptr;
  if (seat != nullptr && gdk_seat_get_pointer(seat) != nullptr)
    gdk_window_get_device_position(window, gdk_seat_get_pointer(seat), nullptr, nullptr, nullptr);
}

}  // namespace forms::gtk
