/*
 * Thin Xlib calls on FLTK's display connection and window ids, which set window-manager properties
 * (EWMH, ICCCM, Motif) or send client messages to the root window. Atoms are looked up by name
 * through AtomNamed each time they are used. KeepDialogSize adds a system handler once and records
 * window ids in a static set. That handler watches _NET_WM_STATE on those windows and asks the
 * window manager to drop full-screen or maximised states as soon as they appear.
 */
#include "platform/forms/fltk/FltkX11.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <unordered_set>

namespace forms::fltk {

Atom AtomNamed(const char* name) {
  // With only_if_exists False, a name the server lacks is created rather than answered with None.
  return XInternAtom(fl_display, name, False);
}

namespace {

// A name in UTF-8 under its current property and its older one, which some tools still read.
void SetUtf8Names(Fl_Window& window, Atom current, Atom older, const std::string& name) {
  const auto* text = reinterpret_cast<const unsigned char*>(name.c_str());
  const int length = static_cast<int>(name.size());
  const Atom utf8 = AtomNamed("UTF8_STRING");
  // Both properties get type UTF8_STRING, format 8 and the byte length without the terminating
  // zero; PropModeReplace drops any earlier value.
  for (const Atom property : {current, older})
    XChangeProperty(fl_display, fl_xid(&window), property, utf8, 8, PropModeReplace, text, length);
}

void SetWindowType(Fl_Window& window, const char* typeName) {
  const Atom type = AtomNamed(typeName);
  // One atom in format 32, which Xlib takes as longs, the size of an Atom.
  XChangeProperty(fl_display, fl_xid(&window), AtomNamed("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
}

std::unordered_set<::Window>& FixedSizeWindows() {
  static std::unordered_set<::Window> windows;
  return windows;
}

// The states of a window that change its size, which a fixed dialog does not take.
bool IsSizingState(Atom state) {
  return state == AtomNamed("_NET_WM_STATE_FULLSCREEN") ||
         state == AtomNamed("_NET_WM_STATE_MAXIMIZED_VERT") ||
         state == AtomNamed("_NET_WM_STATE_MAXIMIZED_HORZ");
}

void AskToRemoveState(::Window window, Atom state) {
  // Zero-initialised, so data.l[2], a second state to change, stays 0 (none).
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = AtomNamed("_NET_WM_STATE");
  request.xclient.format = 32;
  request.xclient.data.l[0] = 0;  // remove
  request.xclient.data.l[1] = static_cast<long>(state);
  request.xclient.data.l[3] = 1;  // from an application
  // Sent to the root window with these masks, as EWMH asks of messages meant for the window
  // manager.
  XSendEvent(fl_display, DefaultRootWindow(fl_display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
}

// Sees every event before FLTK does; passes all of them on.
int WatchWindowStates(void* event, void*) {
  const XEvent& x = *static_cast<const XEvent*>(event);
  // Only a new value of _NET_WM_STATE on a window in the set goes further; deletions and other
  // windows fall through.
  if (x.type != PropertyNotify || x.xproperty.atom != AtomNamed("_NET_WM_STATE") ||
      x.xproperty.state != PropertyNewValue || !FixedSizeWindows().contains(x.xproperty.window))
    return 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Offset 0, length 64 in 32-bit units: up to 64 state atoms are read, and the property is not
  // deleted.
  if (XGetWindowProperty(fl_display, x.xproperty.window, AtomNamed("_NET_WM_STATE"), 0, 64, False,
                         XA_ATOM, &type, &format, &count, &after, &data) != Success)
    return 0;
  // Only a list of 32-bit atoms is read; any other type or format asks nothing.
  if (data != nullptr && type == XA_ATOM && format == 32) {
    const auto* states = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i)
      if (IsSizingState(states[i])) AskToRemoveState(x.xproperty.window, states[i]);
  }
  if (data != nullptr) XFree(data);
  // Sends the removal requests at once rather than at Xlib's next flush.
  XFlush(fl_display);
  return 0;
}

}  // namespace

void KeepDialogSize(Fl_Window& window) {
  // A static local is initialised once, so the handler is added only on the first call.
  static const bool watching = [] {
    Fl::add_system_handler(WatchWindowStates, nullptr);
    return true;
  }();
  (void)watching;
  FixedSizeWindows().insert(fl_xid(&window));
}

void ShowAsDialog(Fl_Window& window, const std::function<void()>& describe) {
  // Only a window that show() will map is grabbed around; one already shown is raised and retyped
  // without a grab.
  const bool mapping = !window.shown();
  // Until XUngrabServer the server serves this connection alone, so the window manager sees the
  // map only after the type and describe's properties.
  if (mapping) XGrabServer(fl_display);
  window.show();
  SetWindowType(window, "_NET_WM_WINDOW_TYPE_DIALOG");
  if (describe) describe();
  if (mapping) XUngrabServer(fl_display);
  // Sends the ungrab and the properties now.
  XFlush(fl_display);
}

void SetDialogFrameHints(Fl_Window& window) {
  enum : unsigned long {
    HintsFunctions = 1,
    HintsDecorations = 2,
    FunctionMove = 4,
    FunctionClose = 32,
    DecorationBorder = 2,
    DecorationTitle = 8,
    DecorationMenu = 16,
  };
  // The five longs are flags, functions, decorations, input mode and status: 1|2=3 marks functions
  // and decorations as valid, 4|32=36 allows move and close only, and 2|8|16=26 asks for border,
  // title and menu.
  const unsigned long hints[5] = {HintsFunctions | HintsDecorations, FunctionMove | FunctionClose,
                                  DecorationBorder | DecorationTitle | DecorationMenu, 0, 0};
  const Atom motif = AtomNamed("_MOTIF_WM_HINTS");
  // The property's type is the same atom, as Motif hints are written.
  XChangeProperty(fl_display, fl_xid(&window), motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

void SetWindowName(Fl_Window& window, const std::string& name) {
  SetUtf8Names(window, AtomNamed("_NET_WM_NAME"), XA_WM_NAME, name);
}

void SetIconName(Fl_Window& window, const std::string& name) {
  SetUtf8Names(window, AtomNamed("_NET_WM_ICON_NAME"), XA_WM_ICON_NAME, name);
}

void ActivateWindow(Fl_Window& window) {
  window.show();  // raises a window that is shown already
  const Window xid = fl_xid(&window);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = xid;
  request.xclient.message_type = AtomNamed("_NET_ACTIVE_WINDOW");
  request.xclient.format = 32;
  request.xclient.data.l[0] = 1;  // from an application
  // The time of the last event FLTK handled, by which the window manager judges whether the
  // request follows a user action.
  request.xclient.data.l[1] = static_cast<long>(fl_event_time);
  XSendEvent(fl_display, DefaultRootWindow(fl_display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XWindowAttributes attributes;
  // XSetInputFocus fails with BadMatch on a window that is not viewable, so the direct focus is
  // set only when the window is mapped and visible.
  if (XGetWindowAttributes(fl_display, xid, &attributes) && attributes.map_state == IsViewable)
    XSetInputFocus(fl_display, xid, RevertToParent, fl_event_time);
  XFlush(fl_display);
}

void SetTooltipType(Fl_Window& window) {
  SetWindowType(window, "_NET_WM_WINDOW_TYPE_TOOLTIP");
}

}  // namespace forms::fltk
