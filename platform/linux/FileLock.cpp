#include "platform/linux/FileLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

// The thread's allowance for waits beyond the grace, as of `updated`. Each thread has its own,
// so that any number of threads may wait at once, each bounded, and none shares any state.
struct TAllowance {
  TClock::duration left = TLockWait::Allowance;
  TClock::time_point updated = TClock::now();
};
thread_local TAllowance allowance;

TClock::duration AllowanceLeft(TClock::time_point now) {
  constexpr auto slowness = TLockWait::AllowanceRefill / TLockWait::Allowance;
  allowance.left = std::min<TClock::duration>(
      TLockWait::Allowance, allowance.left + (now - allowance.updated) / slowness);
  allowance.updated = now;
  return allowance.left;
}

// The lock is the file's first byte; the second is where waiters leave their notice. A lock of
// the whole file, as other programs take, covers both.
constexpr off_t LockByte = 0;
constexpr off_t NoticeByte = 1;

flock Bytes(short type, off_t start, off_t length) {
  flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return lock;
}

// The kind of lock another holds on the lock byte (F_RDLCK or F_WRLCK), F_UNLCK where none.
short HolderKind(int file) {
  flock probe = Bytes(F_WRLCK, LockByte, 1);
  return ::fcntl(file, F_OFD_GETLK, &probe) == 0 ? probe.l_type : F_UNLCK;
}

// Whether another holds a lock at `start` (0 and no length: the whole file or folder).
bool HeldByOthers(int fd, off_t start, off_t length) {
  flock probe = Bytes(F_WRLCK, start, length);
  return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool Take(int fd, short type, off_t start, off_t length) {
  flock lock = Bytes(type, start, length);
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Waiters leave their notice on the file, which stays the same file where it is written in
// place (the one file of several names or folders), and on its folder, which stays the same
// where each store renames a new file over the old one. The folder's notice needs a descriptor
// of it open for reading (FindFilePlace opens it so where it may); a folder this process may
// not read has none, and waiters there take turns as they find the lock free.
bool OthersWaiting(int file, int folder) {
  return HeldByOthers(file, NoticeByte, 1) || HeldByOthers(folder, 0, 0);
}

// What shows a holder at work: the file's length and change time as a store leaves them.
bool SameState(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
         a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// A signal ends the nap early; the caller looks again at once.
void Nap(TClock::duration length) {
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(length).count();
  const timespec span{0, static_cast<long>(nanoseconds)};
  ::nanosleep(&span, nullptr);
}

}  // namespace

TLockWait::TLockWait(TMode mode)
    : mode_(mode), start_(TClock::now()), stallStart_(start_), budget_(AllowanceLeft(start_)) {
  // With the allowance spent, a call tries once: a holder that never lets go has had its wait.
  if (budget_ < Grace) budget_ = TClock::duration::zero();
}

TLockWait::~TLockWait() {
  if (!waited_) return;
  const TClock::time_point now = TClock::now();
  EndStall(now);
  allowance.left = std::max(TClock::duration::zero(), AllowanceLeft(now) - charged_);
}

void TLockWait::EndStall(TClock::time_point now) {
  charged_ += std::max(TClock::duration::zero(), now - stallStart_ - stallGrace_);
  stallStart_ = now;
  stallGrace_ = Grace;
}

bool TLockWait::HasTimeAt(TClock::time_point now) const {
  if (budget_ == TClock::duration::zero() || now - start_ >= LongestWait) return false;
  return now - stallStart_ < stallGrace_ + (budget_ - charged_);
}

bool TLockWait::HasTime() const {
  return HasTimeAt(TClock::now());
}

bool TLockWait::TryLock(int file, bool& noLocks) const {
  flock lock = Bytes(mode_ == TMode::Shared ? F_RDLCK : F_WRLCK, LockByte, 1);
  for (;;) {
    if (::fcntl(file, F_OFD_SETLK, &lock) == 0) return true;
    if (errno == EINTR) continue;
    // Held by another is the one failure worth waiting for; any other says no lock is to be had
    // here (a network file system without locks, a descriptor it will not lock).
    noLocks = errno != EAGAIN && errno != EACCES;
    return false;
  }
}

TLockWait::TResult TLockWait::Lock(int file, int folder, const std::function<bool()>& stillNamed) {
  // A call after the file was replaced: the holders are at work.
  if (waited_) EndStall(TClock::now());
  struct stat seen {};
  bool seeing = false;
  bool notice = false;
  // Taking the notices back lets the newcomers in again. The folder's stays while the waiter
  // goes on to the file that replaced this one, which it is still waiting for.
  const auto withdraw = [&](bool fromFolder) {
    if (notice) Take(file, F_UNLCK, NoticeByte, 1);
    if (fromFolder && folderNotice_) Take(folder, F_UNLCK, 0, 0);
    folderNotice_ = folderNotice_ && !fromFolder;
  };
  TClock::duration nap = FirstNap;
  for (;;) {
    const TClock::time_point now = TClock::now();
    const bool late = !HasTimeAt(now);
    // A newcomer lets those who waited before it go first; once it has waited a moment itself
    // it takes the lock whenever it finds it free, whoever else waits.
    const bool waitedItsTurn = now - start_ >= MakeKnownAfter;
    if (late || waitedItsTurn || !OthersWaiting(file, folder)) {
      bool noLocks = false;
      const bool held = TryLock(file, noLocks);
      if (held || noLocks || late) {
        withdraw(true);
        return held ? TResult::Held : TResult::Unlocked;
      }
    }
    waited_ = true;
    if (!stillNamed()) {
      withdraw(false);
      return TResult::Replaced;
    }
    // A write lock needs the file open for writing: its holder is a store (or someone who may
    // write the file anyway), which may be flushing to a slow disk, and gets the longer grace.
    // Anyone who may read the file can hold a read lock, and gets the short one.
    if (HolderKind(file) == F_WRLCK) stallGrace_ = WriterGrace;
    // A holder that stores is at work, however long the queue: only a wait without that counts.
    struct stat current;
    if (::fstat(file, &current) == 0) {
      if (seeing && !SameState(current, seen)) EndStall(now);
      seen = current;
      seeing = true;
    }
    if (waitedItsTurn && !notice) {
      if (!folderNotice_) folderNotice_ = Take(folder, F_RDLCK, 0, 0);
      notice = Take(file, F_RDLCK, NoticeByte, 1);
    }
    Nap(nap);
    nap = std::min<TClock::duration>(nap * 2, LongestNap);
  }
}

}  // namespace platform_linux
