#pragma once

#include <gtk/gtk.h>

// While a game runs, the window's thread waits for the emulator in the process services; this
// makes that wait run GLib's loop meanwhile, so the window repaints, answers the window
// manager's liveness checks and serves the accessibility bus, as it does when idle. Input is
// swallowed all the while (the backend's event filter asks InGame) and hints are held back; a
// close request is kept, to be acted on once the game has ended.
namespace forms::gtk {

// Makes the calling thread's waits for a child run GLib's default loop. Call once the display is
// open, on the thread that runs the message loop.
void AttendToTheLoopDuringGames();

// Whether a game is being waited for now.
bool InGame();

}  // namespace forms::gtk
