#pragma once

// While a game runs, the window's thread waits for the emulator in the process services; this
// makes that wait attend to the display too: what is uncovered is repainted, the window
// manager's liveness checks are answered, hints are taken down, and no input is acted on.
// Clicks, keys and close requests stay queued, for the launcher to drop or act on once the game
// has ended, exactly as when the thread was wholly blocked.
namespace forms::fltk {

// Makes the calling thread's waits for a child attend to the display. Call once the display is
// open, on the thread that runs the message loop.
void AttendToTheDisplayDuringGames();

}  // namespace forms::fltk
