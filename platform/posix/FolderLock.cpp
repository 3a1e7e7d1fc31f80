#include "platform/posix/FolderLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/posix/ServiceErrors.h"

namespace platform_posix {

namespace {

// Far beyond the few milliseconds a store holds the lock, short of a window that seems to hang.
// A read, which goes on without the lock after the wait, waits less: a load makes eight.
constexpr int StorePatienceSeconds = 10;
constexpr int ReadPatienceSeconds = 1;

// The thread waiting in flock. The timer's signal goes to whichever thread does not block it
// (a library may run threads of its own); the handler hands it on to the waiting one.
std::atomic<pid_t> waitingThread{0};

void Interrupt(int) {
  const pid_t waiter = waitingThread.load();
  if (waiter != 0 && waiter != ::gettid()) ::tgkill(::getpid(), waiter, SIGALRM);
}

// A blocking flock, which the system hands on to its waiters in turn as each holder lets go (a
// waiter that only tried now and then could wait for ever behind two programs storing by turns),
// ended after `seconds` by a one-shot timer, as flock(1) -w does: SIGALRM, without SA_RESTART,
// ends the wait with EINTR. The process's own SIGALRM handling, mask and timer are put back.
int WaitForLock(int fd, int operation, int seconds) {
  struct sigaction interrupt {
  }, previousAction;
  interrupt.sa_handler = Interrupt;
  sigemptyset(&interrupt.sa_mask);
  sigset_t alarm, previousMask;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  itimerval timer{}, previousTimer;
  timer.it_value.tv_sec = seconds;

  waitingThread = ::gettid();
  ::sigaction(SIGALRM, &interrupt, &previousAction);
  ::pthread_sigmask(SIG_UNBLOCK, &alarm, &previousMask);
  ::setitimer(ITIMER_REAL, &timer, &previousTimer);
  const int result = ::flock(fd, operation);
  const int error = result == 0 ? 0 : errno == EINTR ? ErrorFileLocked : errno;
  ::setitimer(ITIMER_REAL, &previousTimer, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  ::sigaction(SIGALRM, &previousAction, nullptr);
  waitingThread = 0;
  return error;
}

}  // namespace

int TFolderLock::Acquire(int folder, TMode mode) {
  held_.Reset();
  TFileDescriptor opened(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!opened.IsOpen()) return errno == EACCES ? 0 : errno;
  const int operation = mode == TMode::Exclusive ? LOCK_EX : LOCK_SH;
  int error = ::flock(opened.Get(), operation | LOCK_NB) == 0 ? 0 : errno;
  if (error == EWOULDBLOCK)
    error = WaitForLock(opened.Get(), operation,
                        mode == TMode::Exclusive ? StorePatienceSeconds : ReadPatienceSeconds);
  // A file system without locks (some network ones) is used unlocked, as it was before.
  if (error == ENOLCK || error == EOPNOTSUPP) return 0;
  if (error != 0) return error;
  held_ = std::move(opened);
  return 0;
}

}  // namespace platform_posix
