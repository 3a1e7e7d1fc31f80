#pragma once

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
// A lock anyone who can read the file may take is never a gate: a waiter polls with short naps,
// touching no signal, mask or timer of the process, and after a bounded wait goes on without
// the lock, meeting a writer that holds on as it meets one that does not lock at all. Waiting
// while the holders store (the file is written or replaced) is free; a stretch without any
// store is free up to the grace and drawn beyond it from the thread's allowance, which comes
// back slowly. So all the reads and stores of a Play together wait about half a second for a
// holder of a read lock that never lets go (a second where the game ran a minute), and each
// later call then tries once; a hung holder of a write lock, who may write the file anyway,
// about a second and a half. A lock that fails for any reason but "held by another" (EBADF, ENOLCK,
// EINVAL, EOPNOTSUPP, EIO: network file systems) is also gone without.
//
// A waiter that has waited a moment leaves a notice (a shared lock of the file's second byte,
// and of its folder where it may read the folder); a newcomer that finds one lets it go first,
// for a moment at most, so that a program storing back to back does not take the lock again
// and again ahead of those already waiting.
class TLockWait {
 public:
  enum class TMode { Shared, Exclusive };
  enum class TResult {
    Held,      // the file is locked in the mode asked for
    Replaced,  // its name now leads to another file: open that one and lock it (same wait)
    Unlocked,  // the wait is over or there are no locks here: go on without the lock
  };

  // A stretch of waiting in which the holders show no sign of work (the file neither written
  // nor replaced) is free up to the grace; beyond it, it is drawn from the thread's allowance.
  // A wait behind writers storing by turns, however many, costs nothing. Behind a write lock,
  // which only those who may write the file can take, the grace is a store's flush to a busy
  // disk; behind read locks, which anyone who may read the file can take, it is short.
  static constexpr std::chrono::milliseconds Grace{20};
  static constexpr std::chrono::milliseconds WriterGrace{1000};
  // What one thread may wait beyond the grace before every call tries once only; it comes
  // back over AllowanceRefill.
  static constexpr std::chrono::milliseconds Allowance{500};
  static constexpr std::chrono::seconds AllowanceRefill{60};
  // No wait lasts longer, whatever the holders do.
  static constexpr std::chrono::seconds LongestWait{5};

  explicit TLockWait(TMode mode);
  // Draws the time waited beyond the grace from the thread's allowance.
  ~TLockWait();
  TLockWait(const TLockWait&) = delete;
  TLockWait& operator=(const TLockWait&) = delete;

  // Locks the file open at `file` (for reading, or also for writing in Exclusive mode), found
  // in `folder` (open for reading where it may be read: waiters leave a notice there too).
  // `stillNamed` tells whether the folder's name still leads to this file; it is asked between
  // naps.
  TResult Lock(int file, int folder, const std::function<bool()>& stillNamed);
  // Whether the wait still has time: a caller that found the file replaced after taking its
  // lock opens the new one only then.
  bool HasTime() const;

 private:
  using TClock = std::chrono::steady_clock;

  // Ends the stretch of waiting without any sign of the holders at work, drawing what it lasted
  // beyond the grace.
  void EndStall(TClock::time_point now);
  bool HasTimeAt(TClock::time_point now) const;

  bool TryLock(int file, bool& noLocks) const;

  TMode mode_;
  TClock::time_point start_;
  TClock::time_point stallStart_;
  TClock::duration budget_;
  TClock::duration charged_{};
  TClock::duration stallGrace_ = Grace;
  bool waited_ = false;
  bool folderNotice_ = false;
};

}  // namespace platform_linux
