// The GTK 3 backend: the display, the message loop and the filter every event passes.
#include <errno.h>
#include <gtk/gtk.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/forms/Backend.h"
#include "platform/forms/Forms.h"
#include "platform/forms/NativeFocus.h"
#include "platform/forms/gtk/AccessibilityBus.h"
#include "platform/forms/gtk/GtkErrorBox.h"
#include "platform/forms/gtk/GtkGameWait.h"
#include "platform/forms/gtk/GtkHints.h"
#include "platform/forms/gtk/GtkPeer.h"
#include "platform/forms/gtk/GtkStyle.h"
#include "platform/linux/process/StandardDescriptors.h"

namespace forms::backend {
namespace {

// Set while input that waited through a busy spell is being dropped.
bool discardingInput = false;
// Close requests made during a game, acted on once it has ended.
std::vector<GdkEvent*> keptCloseRequests;

// Everything the user does with the pointer's buttons, the keyboard or a pen: what a game's wait
// swallows. The pointer's moves and crossings go to GTK's grab (GtkGameWait.cpp), which keeps
// them from the controls.
bool IsInput(GdkEventType type) {
  switch (type) {
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
    case GDK_TOUCHPAD_SWIPE:
    case GDK_TOUCHPAD_PINCH:
    case GDK_PAD_BUTTON_PRESS:
    case GDK_PAD_BUTTON_RELEASE:
    case GDK_PAD_RING:
    case GDK_PAD_STRIP:
    case GDK_DRAG_ENTER:
    case GDK_DRAG_LEAVE:
    case GDK_DRAG_MOTION:
    case GDK_DRAG_STATUS:
    case GDK_DROP_START:
    case GDK_DROP_FINISHED:
      return true;
    default:
      return false;
  }
}

// The input that starts something: a press of a button or a key, a turn of the wheel, a touch,
// a drop. Their releases still pass, so that GTK's idea of what is held down stays true.
bool StartsAction(GdkEventType type) {
  switch (type) {
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_KEY_PRESS:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_PAD_BUTTON_PRESS:
    case GDK_DROP_START:
      return true;
    default:
      return false;
  }
}

// Says where the keyboard focus is, in the window the event was for.
void NoteFocusChange(GdkEvent* event) {
  GdkWindow* window = event->any.window;
  if (window == nullptr) return;
  gpointer data = nullptr;
  gdk_window_get_user_data(gdk_window_get_toplevel(window), &data);
  if (data == nullptr || !GTK_IS_WINDOW(data)) return;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(data));
  NoteNativeFocus(focus, focus != nullptr ? gtk::TGtkPeer::ControlOf(focus) : nullptr);
}

void Dispatch(GdkEvent* event, gpointer) {
  const GdkEventType type = event->type;
  if (gtk::InGame()) {
    if (IsInput(type)) return;
    if (type == GDK_DELETE) {
      keptCloseRequests.push_back(gdk_event_copy(event));
      return;
    }
  }
  if (discardingInput && StartsAction(type)) return;
  if (type == GDK_BUTTON_PRESS || type == GDK_KEY_PRESS) gtk::DismissHint();
  gtk_main_do_event(event);
  NoteFocusChange(event);
}

// GLib's wait for the next event. A wait for something to come is a ppoll: tools that read what
// the program waits in (the display tests among them) tell the idle window from the game's wait
// and from the display's round trips, which wait in poll.
gint WaitForEvents(GPollFD* fds, guint count, gint timeout) {
  auto* polled = reinterpret_cast<pollfd*>(fds);
  if (timeout == 0) return ::poll(polled, count, 0);
  timespec limit{timeout / 1000, static_cast<long>(timeout % 1000) * 1000000L};
  return ::ppoll(polled, count, timeout < 0 ? nullptr : &limit, nullptr);
}

}  // namespace

void Initialize() {
  platform_linux::OpenMissingStandardDescriptors();
  const bool bridgeKeptOut = gtk::KeepBridgeOutUnlessWanted();
  const bool opened = gtk_init_check(nullptr, nullptr);
  gtk::KeepBridgeOutDone(bridgeKeptOut);
  if (!opened) {
    // GTK tries Wayland first, then X11; the X11 display is the one to name, as desktops set both.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    if (x11 != nullptr && *x11 != '\0')
      std::fprintf(stderr, "%s: cannot open display '%s'\n", program_invocation_short_name, x11);
    else if (wayland != nullptr && *wayland != '\0')
      std::fprintf(stderr, "%s: cannot open display '%s'\n", program_invocation_short_name,
                   wayland);
    else
      std::fprintf(stderr, "%s: cannot open display: DISPLAY is not set\n",
                   program_invocation_short_name);
    std::exit(1);
  }
  gtk::ReadDisplayScale();
  // Controls change at once, as the Windows controls do: no transitions, which would also keep
  // the window drawing frames for a moment into a game started by a click.
  g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  g_main_context_set_poll_func(g_main_context_default(), WaitForEvents);
  gdk_event_handler_set(Dispatch, nullptr, nullptr);
  gtk::AttendToTheLoopDuringGames();
}

void ShowErrorBox(const std::string& caption, const std::string& text, const TFont&) {
  gtk::NameApplication();
  gtk::ShowGtkErrorBox(caption, text);
}

void DiscardPendingInput() {
  GdkDisplay* display = gdk_display_get_default();
  // Everything the display holds for us is queued after the round trip; the loop then handles
  // all of it at once, without waiting for more.
  gdk_display_sync(display);
  discardingInput = true;
  for (int round = 0; round < 1000 && g_main_context_pending(nullptr); ++round)
    g_main_context_iteration(nullptr, FALSE);
  discardingInput = false;
  // The close requests made meanwhile are acted on now, as if they had just come.
  std::vector<GdkEvent*> closeRequests;
  closeRequests.swap(keptCloseRequests);
  for (GdkEvent* request : closeRequests) {
    Dispatch(request, nullptr);
    gdk_event_free(request);
  }
}

void RunMessageLoop(TForm& mainForm) {
  while (mainForm.Visible()) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace forms::backend
