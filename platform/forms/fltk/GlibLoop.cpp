#include "platform/forms/fltk/GlibLoop.h"
#include "platform/forms/fltk/AtkLibrary.h"

#include <glib.h>
#include <poll.h>

#include <FL/Fl.H>
#include <vector>

namespace forms::fltk {
namespace {

using accessibility::Atk;

GMainContext* context = nullptr;
std::vector<GPollFD> pollFds;  // as the last query gave them
int pollCount = 0;
gint maxPriority = 0;
bool prepared = false;

// FLTK's wait ends on these; the work is done by Turn, which FLTK calls before it waits again.
void Woken(int, void*) {}
void TimeoutDue(void*) {}

int FltkEvents(gushort events) {
  int fltk = 0;
  if (events & (G_IO_IN | G_IO_HUP | G_IO_ERR)) fltk |= FL_READ;
  if (events & G_IO_OUT) fltk |= FL_WRITE;
  if (events & G_IO_PRI) fltk |= FL_EXCEPT;
  return fltk;
}

void Turn(void*) {
  if (prepared) {
    prepared = false;
    // FLTK's select has seen which descriptors are ready but does not say so to a check; one
    // look without waiting tells GLib.
    if (pollCount > 0) poll(reinterpret_cast<pollfd*>(pollFds.data()), pollCount, 0);
    if (Atk().g_main_context_check_(context, maxPriority, pollFds.data(), pollCount))
      Atk().g_main_context_dispatch_(context);
  }
  for (int i = 0; i < pollCount; ++i) Fl::remove_fd(pollFds[i].fd);
  Atk().g_main_context_prepare_(context, &maxPriority);
  gint timeout = -1;
  for (;;) {
    pollCount = Atk().g_main_context_query_(context, maxPriority, &timeout, pollFds.data(),
                                            static_cast<gint>(pollFds.size()));
    if (pollCount <= static_cast<int>(pollFds.size())) break;
    pollFds.resize(static_cast<size_t>(pollCount));
  }
  prepared = true;
  for (int i = 0; i < pollCount; ++i) {
    pollFds[i].revents = 0;
    Fl::add_fd(pollFds[i].fd, FltkEvents(pollFds[i].events), Woken);
  }
  Fl::remove_timeout(TimeoutDue);
  if (timeout >= 0) Fl::add_timeout(timeout / 1000.0, TimeoutDue);
}

}  // namespace

void ServeWaitingGlibEvents() {
  if (context == nullptr) return;
  // Between Turn's preparation and its check GLib may not be run otherwise: start afresh, and
  // prepare again for FLTK's next wait.
  for (int i = 0; i < pollCount; ++i) Fl::remove_fd(pollFds[i].fd);
  pollCount = 0;
  prepared = false;
  // A connection's messages are dispatched one a turn; the bound only guards against a source
  // that is always ready.
  for (int turn = 0; turn < 10000 && Atk().g_main_context_iteration_(context, FALSE); ++turn) {
  }
  Turn(nullptr);
}

void ServeGlibFromFltk() {
  if (context != nullptr) return;
  context = Atk().g_main_context_default_();
  Atk().g_main_context_acquire_(context);
  pollFds.resize(8);
  Fl::add_check(Turn);
}

}  // namespace forms::fltk
