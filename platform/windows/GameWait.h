#pragma once

// The wait for the emulator, on the window's thread. Blocked outright, the thread would answer
// nothing for the whole game: the system calls the window hung after five seconds, offers to
// end it, and leaves whatever covered it painted on it. So a wait without a time limit on a
// thread with windows waits on the process and on the thread's messages together: it repaints
// what needs it and lets the messages other threads and programs send (the system's checks
// among them) through, and nothing else. Input and posted messages stay in the queue, for the
// launcher to drop or act on once the game has ended, exactly as when the thread was blocked.
// Hints are taken down as the wait begins. Other waits are the system's own.
//
// Only win32api.h includes this, after <windows.h>, so that the launcher's wait takes it.

#include <windows.h>

DWORD WaitForSingleObjectAttendingWindows(HANDLE hHandle, DWORD dwMilliseconds);

#define WaitForSingleObject WaitForSingleObjectAttendingWindows
