#pragma once

#include <string>

namespace platform_linux {

// What the system tells in a file of /proc (this process's mount table, its user namespace's
// map), read whole: such a file shows no size, so it is read until it ends, within a bound no
// real table comes near. Empty where it cannot be opened.
std::string ReadProcFile(const char* path);

}  // namespace platform_linux
