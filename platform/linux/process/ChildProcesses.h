#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>

#include <string>

#include "platform/linux/Win32ApiLinux.h"
#include "platform/linux/process/WineErrorRelay.h"

// The handles given out for started children, kept apart from the API functions that use them.
//
// A child's process handle and thread handle both refer to the same record (a POSIX child has no
// separate handle for its first thread). Handles are numbers that are never reused, so a handle
// closed twice or made up is refused rather than taken for another child.
//
// A child whose handles are all closed before anyone reaped it is reaped at once if it has
// ended; otherwise it is remembered and reaped by a later call into the process services (or by
// init, should the program end first), so that closing a handle early never leaves a zombie
// behind for good. Only the children started here are ever reaped: nothing waits for "any child".
//
// The table is locked, but a child is meant to be waited for by one thread at a time, as the
// launcher's single thread does.
namespace platform_linux {

struct TChildProcess {
  pid_t Pid = 0;
  // For a Windows program started through Wine: the program, and the relay of Wine's standard
  // error that holds Wine's reason should it fail at once.
  std::string WindowsProgram;
  std::shared_ptr<TWineErrorRelay> WineRelay;
  // Both guarded by the table's lock.
  bool Reaped = false;
  int OpenHandles = 0;
};

struct TChildHandles {
  HANDLE Process;
  HANDLE Thread;
};

TChildHandles RegisterChild(pid_t pid, std::string windowsProgram = {},
                            std::shared_ptr<TWineErrorRelay> wineRelay = nullptr);

// The child behind an open handle; empty for any other value.
std::shared_ptr<TChildProcess> FindChild(HANDLE handle);

bool IsReaped(const TChildProcess& child);
void MarkReaped(TChildProcess& child);

// Releases a handle; false when it is not open.
bool ReleaseHandle(HANDLE handle);

// Reaps the remembered children that have ended meanwhile.
void ReapOrphans();

// How many handles are open: what a caller that forgets CloseHandle leaves behind.
std::size_t OpenHandleCount();

}  // namespace platform_linux
