#include "platform/linux/process/ChildWait.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/linux/FileDescriptor.h"
#include "platform/linux/process/WaitCompanion.h"

namespace platform_linux {

namespace {

std::mutex companionLock;
TWaitCompanion* companion = nullptr;
std::thread::id companionThread;

TWaitCompanion* CompanionOfThisThread() {
  std::lock_guard lock(companionLock);
  return companionThread == std::this_thread::get_id() ? companion : nullptr;
}

// A descriptor that becomes readable when the process ends (Linux 5.3 and later).
TFileDescriptor OpenProcessDescriptor(pid_t pid) {
  return TFileDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

}  // namespace

void SetWaitCompanion(TWaitCompanion* waitCompanion) {
  std::lock_guard lock(companionLock);
  companion = waitCompanion;
  companionThread = std::this_thread::get_id();
}

void WaitWithCompanion(pid_t pid) {
  TWaitCompanion* const attending = CompanionOfThisThread();
  if (attending == nullptr) return;
  const TFileDescriptor child = OpenProcessDescriptor(pid);
  if (!child.IsOpen()) return;

  const int savedErrno = errno;
  attending->WaitBegins();
  // What came before the wait began may be waiting already, with nothing left to read.
  attending->Attend();
  pollfd watched[2] = {{child.Get(), POLLIN, 0}, {attending->Descriptor(), POLLIN, 0}};
  for (;;) {
    watched[0].revents = watched[1].revents = 0;
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;  // the caller's waitpid blocks instead
    }
    if (watched[0].revents != 0) break;
    if ((watched[1].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
      watched[1].fd = -1;  // the window system is gone: the child alone is left to wait for
    else if ((watched[1].revents & POLLIN) != 0)
      attending->Attend();
  }
  attending->WaitEnds();
  errno = savedErrno;
}

}  // namespace platform_linux
