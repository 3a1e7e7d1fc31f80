/*
 * Answers the window manager's pings from two places: a system handler that FLTK's message loop
 * calls for each X event, installed by the first window to take part, and AnswerIfPing, which the
 * wait during a game calls too. Both test events with IsPing against atoms looked up once in
 * PingAtoms. TakePartInLivenessChecks adds the ping protocol without dropping those already set.
 */
#include "platform/forms/fltk/FltkLiveness.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/forms/fltk/FltkX11.h"

namespace forms::fltk {
namespace {

// Returning 1 tells FLTK the event is consumed, so a ping goes no further; any other event carries
// on as 0.
int AnswerPingsInTheLoop(void* event, void*) {
  return AnswerIfPing(*static_cast<const XEvent*>(event)) ? 1 : 0;
}

}  // namespace

const TPingAtoms& PingAtoms() {
  static const TPingAtoms atoms{AtomNamed("WM_PROTOCOLS"), AtomNamed("_NET_WM_PING")};
  return atoms;
}

bool IsPing(const XEvent& event, const TPingAtoms& atoms) {
  return event.type == ClientMessage && event.xclient.message_type == atoms.Protocols &&
         static_cast<Atom>(event.xclient.data.l[0]) == atoms.Ping;
}

bool AnswerIfPing(const XEvent& event) {
  if (!IsPing(event, PingAtoms())) return false;
  // The answer is the same message, sent back to the root window.
  XEvent answer = event;
  // Sent to the root with the substructure masks, which the window manager selects there, so that
  // it receives the answer.
  const ::Window root = DefaultRootWindow(fl_display);
  answer.xclient.window = root;
  XSendEvent(fl_display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &answer);
  XFlush(fl_display);
  return true;
}

void TakePartInLivenessChecks(Fl_Window& window) {
  // The handler is added once per process, on the first call, whatever the number of windows that
  // take part.
  static const bool answering = [] {
    Fl::add_system_handler(AnswerPingsInTheLoop, nullptr);
    return true;
  }();
  (void)answering;
  const ::Window xid = fl_xid(&window);
  // Beside the protocols FLTK has set (the close request), once however often it is shown.
  Atom* protocols = nullptr;
  int count = 0;
  std::vector<Atom> taken;
  if (XGetWMProtocols(fl_display, xid, &protocols, &count) != 0) {
    taken.assign(protocols, protocols + count);
    XFree(protocols);
  }
  // Written back only when ping is missing, so showing the window again changes nothing.
  if (std::find(taken.begin(), taken.end(), PingAtoms().Ping) == taken.end()) {
    taken.push_back(PingAtoms().Ping);
    XSetWMProtocols(fl_display, xid, taken.data(), static_cast<int>(taken.size()));
  }
  const long pid = static_cast<long>(getpid());
  XChangeProperty(fl_display, xid, AtomNamed("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  // Zeroed, one byte longer than the largest name and filled with one byte less, so the name stays
  // terminated even if cut short.
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    char* hostList[] = {host};
    XTextProperty machine;
    if (XStringListToTextProperty(hostList, 1, &machine) != 0) {
      XSetWMClientMachine(fl_display, xid, &machine);
      XFree(machine.value);
    }
  }
}

}  // namespace forms::fltk
