#include "platform/linux/store/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

namespace platform_linux {

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// A newcomer defers to known waiters this long at most, and a waiter makes itself known after
// it; known waiters look again well within it, so that the lock a holder lets go goes to them,
// not back to the holder storing again.
constexpr auto MakeKnownAfter = 2ms;
constexpr auto FirstNap = 50us;
constexpr auto LongestNap = 500us;
// How long the companion lock is waited for at least: a store of this program's own.
constexpr auto CompanionGrace = 100ms;

thread_local TLockCounts counts;

// The files whose lock was not had within a whole wait, until a call finds it free: the file (its
// device and inode), which of the two locks, and in which mode (a shared lock had says nothing
// of an exclusive one). A handful at most: the launcher uses one settings file.
enum class TLockKind { Record, Companion };

class THeldOnFiles {
 public:
  bool Contains(const struct stat& file, TLockKind kind, TLockWait::TMode mode) {
    std::lock_guard lock(lock_);
    return std::find(places_.begin(), places_.end(), Key(file, kind, mode)) != places_.end();
  }
  void Set(const struct stat& file, TLockKind kind, TLockWait::TMode mode, bool heldOn) {
    std::lock_guard lock(lock_);
    const TPlace key = Key(file, kind, mode);
    std::erase(places_, key);
    if (!heldOn) return;
    if (places_.size() == Capacity) places_.erase(places_.begin());
    places_.push_back(key);
  }

 private:
  struct TPlace {
    dev_t Device;
    ino_t Inode;
    TLockKind Kind;
    TLockWait::TMode Mode;
    bool operator==(const TPlace&) const = default;
  };
  static TPlace Key(const struct stat& file, TLockKind kind, TLockWait::TMode mode) {
    return {file.st_dev, file.st_ino, kind, mode};
  }
  static constexpr std::size_t Capacity = 16;
  std::mutex lock_;
  std::vector<TPlace> places_;
};
THeldOnFiles heldOnFiles;

// The lock is the file's first byte; the second is where waiters leave their notice.
constexpr off_t LockByte = 0;
constexpr off_t NoticeByte = 1;

struct flock Bytes(short type, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return lock;
}

bool Take(int fd, short type, off_t start, off_t length) {
  struct flock lock = Bytes(type, start, length);
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether another waiter left its notice: a lock of the file's second byte alone (a lock of the
// whole file, as other programs take, covers it too, but is no notice), or one on the folder.
// The folder's notice needs a descriptor of it open for reading (FindFilePlace opens it so where
// it may); a folder this process may not read has none, and waiters there take turns as they
// find the lock free.
bool OthersWaiting(int file, int folder) {
  struct flock probe = Bytes(F_WRLCK, NoticeByte, 1);
  if (::fcntl(file, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK &&
      probe.l_start == NoticeByte && probe.l_len == 1)
    return true;
  struct flock folderProbe = Bytes(F_WRLCK, 0, 0);
  return ::fcntl(folder, F_OFD_GETLK, &folderProbe) == 0 && folderProbe.l_type != F_UNLCK;
}

enum class TAttempt { Held, HeldByAnother, NoLocksHere };

// Held by another is worth waiting for, and a request a signal cut short is tried again; any
// other failure says no lock is to be had here (a network file system without locks).
TAttempt AttemptFrom(int result) {
  if (result == 0) return TAttempt::Held;
  return errno == EAGAIN || errno == EACCES || errno == EWOULDBLOCK || errno == EINTR
             ? TAttempt::HeldByAnother
             : TAttempt::NoLocksHere;
}

TAttempt Request(int file, TLockWait::TMode mode, TLockKind kind) {
  if (kind == TLockKind::Companion)
    return AttemptFrom(
        ::flock(file, (mode == TLockWait::TMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB));
  struct flock lock = Bytes(mode == TLockWait::TMode::Shared ? F_RDLCK : F_WRLCK, LockByte, 1);
  return AttemptFrom(::fcntl(file, F_OFD_SETLK, &lock));
}

TAttempt TryLock(int file, TLockWait::TMode mode, TLockKind kind) {
  ++counts.Attempts;
  return Request(file, mode, kind);
}

// Whether a shared lock of this kind is refused too, by the lock that keeps out the exclusive one.
// Where it is had, it is let go at once.
bool SharedRefused(int file, TLockKind kind) {
  if (Request(file, TLockWait::TMode::Shared, kind) != TAttempt::Held) return true;
  if (kind == TLockKind::Companion) {
    ::flock(file, LOCK_UN);
  } else {
    struct flock unlock = Bytes(F_UNLCK, LockByte, 1);
    ::fcntl(file, F_OFD_SETLK, &unlock);
  }
  return false;
}

// Where a flock is a lock of its own, apart from the record locks: on network file systems the
// system makes it a record lock of the whole file, which would meet this process's own.
bool HasCompanionLocks(int file) {
  struct statfs system;
  if (::fstatfs(file, &system) != 0) return false;
  switch (static_cast<unsigned long>(system.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x00C36400:  // Ceph
      return false;
  }
  return true;
}

// A signal ends the nap early; the caller looks again at once.
void Nap(TClock::duration length) {
  ++counts.Naps;
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(length).count();
  const timespec span{0, static_cast<long>(nanoseconds)};
  ::nanosleep(&span, nullptr);
}

}  // namespace

TLockCounts ThreadLockCounts() {
  return counts;
}

TLockWait::TLockWait(TMode mode) : mode_(mode), start_(TClock::now()) {}

bool TLockWait::HasTimeAt(TClock::time_point now) const {
  return now - start_ < LockWait;
}

bool TLockWait::HasTime() const {
  return HasTimeAt(TClock::now());
}

TLockWait::TResult TLockWait::Lock(int file, int folder, const std::function<bool()>& stillNamed) {
  ++counts.Calls;
  struct stat place {};
  const bool known = ::fstat(file, &place) == 0;
  bool notice = false;
  // Taking the notices back lets the newcomers in again. The folder's stays while the waiter
  // goes on to the file that replaced this one, which it is still waiting for.
  const auto withdraw = [&](bool fromFolder) {
    if (notice) Take(file, F_UNLCK, NoticeByte, 1);
    if (fromFolder && folderNotice_) Take(folder, F_UNLCK, 0, 0);
    folderNotice_ = folderNotice_ && !fromFolder;
  };
  // One lock of the two, by the rule; true with it held, false where it is not to be had.
  const auto take = [&](TLockKind kind, TClock::time_point deadline, bool& replaced) {
    // A place whose holder did not let go within a whole wait gets one try until it is seen free.
    const bool heldOn = known && heldOnFiles.Contains(place, kind, mode_);
    TClock::duration nap = FirstNap;
    for (;;) {
      const TClock::time_point now = TClock::now();
      const bool late = heldOn || now >= deadline;
      // A newcomer lets those who waited before it go first; once it has waited a moment itself
      // it takes the lock whenever it finds it free, whoever else waits.
      const bool waitedItsTurn = now - start_ >= MakeKnownAfter;
      if (kind == TLockKind::Companion || late || waitedItsTurn || !OthersWaiting(file, folder)) {
        const TAttempt attempt = TryLock(file, mode_, kind);
        if (attempt != TAttempt::HeldByAnother || late) {
          if (attempt == TAttempt::HeldByAnother) ++counts.HeldOn;
          if (known && attempt != TAttempt::NoLocksHere) {
            const bool heldOnNow = attempt == TAttempt::HeldByAnother;
            heldOnFiles.Set(place, kind, mode_, heldOnNow);
            // A lock that keeps out a store's and a read's alike (a write lock) is marked for
            // both, and one had for a store is free for both; so a Play waits once, not once
            // for its stores and again for its reloads.
            if (mode_ == TMode::Exclusive && (!heldOnNow || (!heldOn && SharedRefused(file, kind))))
              heldOnFiles.Set(place, kind, TMode::Shared, heldOnNow);
          }
          return attempt == TAttempt::Held;
        }
      }
      if (!stillNamed()) {
        replaced = true;
        return false;
      }
      if (kind == TLockKind::Record && waitedItsTurn && !notice) {
        if (!folderNotice_) folderNotice_ = Take(folder, F_RDLCK, 0, 0);
        notice = Take(file, F_RDLCK, NoticeByte, 1);
      }
      if (nap == FirstNap) ++counts.Waits;
      Nap(nap);
      nap = std::min<TClock::duration>(nap * 2, LongestNap);
    }
  };

  bool replaced = false;
  const bool held = take(TLockKind::Record, start_ + LockWait, replaced);
  withdraw(!replaced);
  if (replaced) return TResult::Replaced;
  // The companion orders this program's own stores where another's record lock keeps everyone
  // from the record lock: it is waited for in the call's own time, and for a store's length at
  // least where the record lock's wait took all of it.
  if (HasCompanionLocks(file)) {
    const TClock::time_point deadline = std::max(start_ + LockWait, TClock::now() + CompanionGrace);
    const bool companion = take(TLockKind::Companion, deadline, replaced);
    if (replaced) return TResult::Replaced;
    if (companion && !held) return TResult::Held;
  }
  return held ? TResult::Held : TResult::Unlocked;
}

}  // namespace platform_linux
