#include "platform/forms/fltk/FltkGameWait.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/forms/fltk/FltkLiveness.h"
#include "platform/forms/fltk/FltkTooltip.h"
#include "platform/linux/process/WaitCompanion.h"

namespace forms::fltk {
namespace {

// What the window attends to during a game: its drawing and its place on the screen, and pings.
// Everything else, input and close requests above all, waits in the queue.
Bool IsAttendedDuringGame(Display*, XEvent* event, XPointer atoms) {
  switch (event->type) {
    case Expose:
    case GraphicsExpose:
    case NoExpose:
    case ConfigureNotify:
    case MapNotify:
    case UnmapNotify:
    case VisibilityNotify:
      return True;
    case ClientMessage:
      return IsPing(*event, *reinterpret_cast<const TPingAtoms*>(atoms)) ? True : False;
    default:
      return False;
  }
}

class TDisplayDuringGame final : public platform_linux::TWaitCompanion {
 public:
  void WaitBegins() override {
    // A hint shown as Play was pressed would stand over the window for the whole game.
    TTooltip::Leave();
    Fl::flush();
  }

  int Descriptor() const override { return ConnectionNumber(fl_display); }

  void Attend() override {
    // Found here, not in the search's test, which may not call Xlib.
    TPingAtoms ping = PingAtoms();
    bool attended;
    do {
      attended = false;
      // Reads what the server has sent, without waiting; then takes out of the queue only the
      // events attended to, in their order, and leaves the rest where it is.
      XEventsQueued(fl_display, QueuedAfterReading);
      XEvent event;
      while (XCheckIfEvent(fl_display, &event, IsAttendedDuringGame,
                           reinterpret_cast<XPointer>(&ping))) {
        if (!AnswerIfPing(event)) fl_handle(event);
        attended = true;
      }
      Fl::flush();  // draws what the exposures damaged
    } while (attended);
  }
};

}  // namespace

void AttendToTheDisplayDuringGames() {
  static TDisplayDuringGame companion;
  platform_linux::SetWaitCompanion(&companion);
}

}  // namespace forms::fltk
