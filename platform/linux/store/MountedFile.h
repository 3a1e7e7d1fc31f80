#pragma once

#include <sys/stat.h>

namespace platform_linux {

// Whether the open file `file` (whose status is `status`) is mounted anywhere this process sees:
// a mount point itself, or the file a bind mount shows under another name. A rename over either
// name would leave the other with the old file, so such a file is only ever written in place.
bool IsMountedFile(int file, const struct stat& status);

}  // namespace platform_linux
