#pragma once

#include "platform/linux/Win32ApiLinux.h"

namespace platform_linux {

// Records `error`, an errno value, as the calling thread's last error and gives the failure
// result of a BOOL call, so that a service fails in one statement.
BOOL Fail(int error);

}  // namespace platform_linux
