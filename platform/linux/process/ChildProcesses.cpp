/*
 * Keeps a process-wide table, guarded by one mutex, from handle values to shared child records,
 * with two handles (process and thread) per child. Releasing the last handle of a child not yet
 * reaped tries one non-blocking wait. A child still running goes on the orphan list, which is
 * retried on every later release and on each ReapOrphans call. In this file Reaped and OpenHandles
 * change only under the lock.
 */
#include "platform/linux/process/ChildProcesses.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform_linux {

namespace {

std::mutex tableLock;
std::unordered_map<std::uintptr_t, std::shared_ptr<TChildProcess>> openHandles;
std::vector<pid_t> orphans;
// Spaced like Windows handles; never zero, never reused.
std::uintptr_t lastHandle = 0;

HANDLE NewHandleLocked(const std::shared_ptr<TChildProcess>& child) {
  // Steps of 4 from 4, so the first child gets 4 and 8; no handle value is ever 0.
  lastHandle += 4;
  openHandles.emplace(lastHandle, child);
  ++child->OpenHandles;
  return reinterpret_cast<HANDLE>(lastHandle);
}

// True when the child has been reaped now or no longer exists as our child.
bool TryReap(pid_t pid) {
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid, &status, WNOHANG);
  } while (result == -1 && errno == EINTR);
  // ECHILD means the pid is no longer this process's child, so it counts as gone and is not
  // retried.
  return result == pid || (result == -1 && errno == ECHILD);
}

void ReapOrphansLocked() {
  // Drops every pid that TryReap reports reaped or gone; the rest wait for the next try.
  std::erase_if(orphans, TryReap);
}

}  // namespace

TChildHandles RegisterChild(pid_t pid, std::string windowsProgram,
                            std::shared_ptr<TWineErrorRelay> wineRelay) {
  auto child = std::make_shared<TChildProcess>();
  child->Pid = pid;
  child->WindowsProgram = std::move(windowsProgram);
  child->WineRelay = std::move(wineRelay);
  std::lock_guard lock(tableLock);
  const HANDLE process = NewHandleLocked(child);
  // Both handles share one record, whose OpenHandles becomes 2; the child is waited for here only
  // after both are released.
  const HANDLE thread = NewHandleLocked(child);
  return {process, thread};
}

std::shared_ptr<TChildProcess> FindChild(HANDLE handle) {
  std::lock_guard lock(tableLock);
  const auto found = openHandles.find(reinterpret_cast<std::uintptr_t>(handle));
  // A shared_ptr copy, so the record stays valid after the lock is dropped even if its handles are
  // closed meanwhile.
  return found == openHandles.end() ? nullptr : found->second;
}

bool IsReaped(const TChildProcess& child) {
  std::lock_guard lock(tableLock);
  return child.Reaped;
}

void MarkReaped(TChildProcess& child) {
  std::lock_guard lock(tableLock);
  child.Reaped = true;
}

bool ReleaseHandle(HANDLE handle) {
  // errno is restored on the way out, so that waitpid failures during a release leave the caller's
  // errno as it was.
  const int savedErrno = errno;
  std::lock_guard lock(tableLock);
  const auto found = openHandles.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == openHandles.end()) return false;
  // The record is moved out before the entry is erased, so it outlives the entry while its count
  // is checked.
  const std::shared_ptr<TChildProcess> child = std::move(found->second);
  openHandles.erase(found);
  // No handle is left through which anyone could wait for the child.
  if (--child->OpenHandles == 0 && !child->Reaped) {
    child->Reaped = TryReap(child->Pid);
    if (!child->Reaped) orphans.push_back(child->Pid);
  }
  ReapOrphansLocked();
  errno = savedErrno;
  return true;
}

void ReapOrphans() {
  const int savedErrno = errno;
  std::lock_guard lock(tableLock);
  ReapOrphansLocked();
  errno = savedErrno;
}

std::size_t OpenHandleCount() {
  std::lock_guard lock(tableLock);
  return openHandles.size();
}

}  // namespace platform_linux
