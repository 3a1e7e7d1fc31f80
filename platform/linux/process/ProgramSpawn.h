#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/linux/FileDescriptor.h"

namespace platform_linux {

// Starts the held program file (ProgramFile.h) with `arguments` and the caller's environment: the
// file started is the one held, whatever its name leads to by now. The child keeps descriptors
// 0, 1 and 2 only: nothing the launcher holds open (the display connection, files) leaks into it;
// a script alone also keeps the descriptor through which the system hands it to its interpreter
// (/dev/fd/N), which nothing else could reach it by. Its signal mask is empty and every signal
// has its default action, whatever the launcher blocked or ignored, since exec would hand those
// on. Gives 0 with the child's id, or the errno value of the failed start (the child reaped).
// `standardError`, where not -1, becomes the child's standard error.
int SpawnProgram(const TFileDescriptor& program, std::vector<std::string>& arguments, pid_t& pid,
                 int standardError = -1);

}  // namespace platform_linux
