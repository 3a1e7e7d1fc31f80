#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/FileDescriptor.h"

// Reading what a program's file says of itself (its first line, its ELF or PE header), to tell
// why it cannot start or how it must be started.
namespace platform_linux {

// The regular file at `path`, open for reading; closed (not open) for anything else, so that a
// FIFO or a device under a program's name is never read, nor waited on.
TFileDescriptor OpenProgramFile(const std::string& path);

// The first `limit` bytes of the open file (fewer where it is shorter); nothing where it cannot
// be read.
std::optional<std::string> ReadHead(const TFileDescriptor& file, std::size_t limit);

// ELFCLASS32 or ELFCLASS64 for the head of an ELF program; ELFCLASSNONE for anything else.
int ElfClass(std::string_view head);

}  // namespace platform_linux
