#pragma once

#include <optional>
#include <string>

#include "platform/linux/FileDescriptor.h"

namespace platform_linux {

// The interpreter the system runs the held program (ProgramFile.h) with: the one a script's first
// line names ("#!"), or an ELF program's dynamic loader; nothing for a program that names none, or
// a file that cannot be read. A start that fails with ENOENT although the program is there failed
// for want of this interpreter.
std::optional<std::string> ProgramInterpreter(const TFileDescriptor& program);

}  // namespace platform_linux
