#pragma once

#include <sys/types.h>

namespace platform_linux {

// Returns once the child `pid` has ended, leaving it to be reaped by the caller, while the
// calling thread's wait companion (WaitCompanion.h) attends to the window system meanwhile.
// Sleeps in the kernel throughout: no polling, no timer, no signal. Without a companion on this
// thread, or on a kernel without process descriptors, it returns at once and the caller's
// waitpid does the blocking, as it always has.
void WaitWithCompanion(pid_t pid);

}  // namespace platform_linux
