#include "platform/posix/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>

#include <cerrno>
#include <chrono>

#include "platform/posix/ServiceErrors.h"

namespace platform_posix {

namespace {

// Far beyond the few milliseconds a store holds the lock, short of a window that seems to hang.
// A read, which goes on without the lock after the wait, waits less: a load makes eight.
constexpr std::chrono::milliseconds StorePatience{10000};
constexpr std::chrono::milliseconds ReadPatience{1000};
// Waits between tries, growing from the first to the last: short while another store is about
// to end, without spinning while a lock stays held.
constexpr std::chrono::microseconds FirstPause{200};
constexpr std::chrono::microseconds LongestPause{20000};

void Pause(std::chrono::microseconds pause) {
  const timespec duration{0, static_cast<long>(pause.count()) * 1000};
  ::nanosleep(&duration, nullptr);
}

}  // namespace

int TFolderLock::Acquire(int folder, TMode mode) {
  held_.Reset();
  TFileDescriptor opened(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!opened.IsOpen()) return errno == EACCES ? 0 : errno;
  const int operation = (mode == TMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  // A blocking flock would wait for ever on a holder that never lets go; tries with pauses
  // bound the wait.
  const auto deadline =
      std::chrono::steady_clock::now() + (mode == TMode::Exclusive ? StorePatience : ReadPatience);
  std::chrono::microseconds pause = FirstPause;
  while (::flock(opened.Get(), operation) != 0) {
    if (errno == EINTR) continue;
    // A file system without locks (some network ones) is used unlocked, as it was before.
    if (errno == ENOLCK || errno == EOPNOTSUPP) return 0;
    if (errno != EWOULDBLOCK) return errno;
    if (std::chrono::steady_clock::now() >= deadline) return ErrorFileLocked;
    Pause(pause);
    pause = pause * 2 < LongestPause ? pause * 2 : LongestPause;
  }
  held_ = std::move(opened);
  return 0;
}

}  // namespace platform_posix
