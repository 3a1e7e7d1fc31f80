#pragma once

#include <X11/Xlib.h>

class Fl_Window;

// The window manager's liveness check (_NET_WM_PING): a window that takes part answers each
// ping at once, so that a desktop can tell a launcher that waits for a game on purpose from one
// that has stopped, and offers to end only the latter.
namespace forms::fltk {

// Makes the shown `window` take part: _NET_WM_PING among its WM_PROTOCOLS, and the process and
// machine that own it (_NET_WM_PID, WM_CLIENT_MACHINE), which a manager needs to act on a
// window that stops answering. Pings are answered from then on, in the message loop and while
// a game runs.
void TakePartInLivenessChecks(Fl_Window& window);

// The atoms that make a message a ping, looked up once for the display.
struct TPingAtoms {
  Atom Protocols;
  Atom Ping;
};
const TPingAtoms& PingAtoms();

// Whether `event` is a ping. It calls no Xlib, so that a search of the event queue may ask it
// (its test runs with the display locked).
bool IsPing(const XEvent& event, const TPingAtoms& atoms);

// Answers `event` if it is a ping; false for any other event.
bool AnswerIfPing(const XEvent& event);

}  // namespace forms::fltk
