#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace platform_linux {

// The lock every program using these services takes on a settings file itself: shared for a
// read, exclusive for a store's read, edit and write. It is a lock of the open file (an open
// file description lock, fcntl F_OFD_SETLK, on the file's first byte), so it orders every
// writer of the file whatever name or folder they reached it by (hard links, a link and its
// target, a bind mount), and the system drops it when the file is closed, however the holder
// ends. On NFS it is a lock of the server's, for which a store's descriptor is open for writing.
//
// The rule. A lock anyone who can read the file may take is never a gate, so:
//   Each read or store waits for the file's lock at most LockWait (1.5 s), every retry within
//   it included; a file whose lock was not had within that wait is not waited for again (each
//   call tries once and goes on without the lock) until a call finds its lock free.
// So behind a lock that is never let go, a Play, its stores and its reloads together, is held up
// by about a second and a half, however long its game runs; with no other lock on the file it
// waits for nothing. A waiter polls with short naps and never blocks, touching no signal, mask or
// timer of the process. A lock that fails for any reason but "held by another" (EBADF, ENOLCK,
// EINVAL, EOPNOTSUPP, EIO: network file systems) is gone without at once; one interrupted by a
// signal (EINTR) is tried again within the same wait.
//
// Writers take turns: a waiter that has waited a moment leaves a notice (a shared lock of the
// file's second byte alone, and of its folder where it may read the folder); a newcomer that
// finds one lets it go first, for a moment at most, so that a program storing back to back does
// not take the lock again and again ahead of those already waiting.
class TLockWait {
 public:
  enum class TMode { Shared, Exclusive };
  enum class TResult {
    Held,      // the file is locked in the mode asked for
    Replaced,  // its name now leads to another file: open that one and lock it (same wait)
    Unlocked,  // the wait is over or there are no locks here: go on without the lock
  };

  static constexpr std::chrono::milliseconds LockWait{1500};

  explicit TLockWait(TMode mode);
  TLockWait(const TLockWait&) = delete;
  TLockWait& operator=(const TLockWait&) = delete;

  // Locks the file open at `file` (for reading, or also for writing in Exclusive mode), found
  // in `folder` (open for reading where it may be read: waiters leave a notice there too).
  // `stillNamed` tells whether the folder's name still leads to this file; it is asked between
  // naps.
  TResult Lock(int file, int folder, const std::function<bool()>& stillNamed);
  // Whether the wait still has time: a caller that found the file replaced after taking its
  // lock opens the new one only then; a store that found the file changed by a program that
  // does not lock edits it again only then.
  bool HasTime() const;

 private:
  using TClock = std::chrono::steady_clock;
  bool HasTimeAt(TClock::time_point now) const;

  TMode mode_;
  TClock::time_point start_;
  bool folderNotice_ = false;
};

// What this thread's lock calls have done, for tests that bound the waits by what is counted.
struct TLockCounts {
  long Calls = 0;     // Lock calls
  long Attempts = 0;  // lock requests made of the system
  long Waits = 0;     // calls that napped at all
  long Naps = 0;      // naps between requests
  long HeldOn = 0;    // calls that ended without the lock for want of time
};
TLockCounts ThreadLockCounts();

}  // namespace platform_linux
