#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/FileDescriptor.h"

// Reading what a program's file says of itself (its first line, its ELF or PE header), to tell
// why it cannot start or how it must be started.
namespace platform_linux {

// A program the search found: the regular file itself, held as a place (O_PATH) rather than by
// its name, so that the file checked is the file read and started, whatever is renamed or
// swapped in its folder meanwhile.
struct TProgramFile {
  std::string Path;  // as the search named it, for the messages and for Wine
  TFileDescriptor File;
};

// Holds the regular file at `path` (links followed) without opening it: a device or a FIFO
// under a program's name is never opened, so nothing acts on being opened. Closed (not open)
// for anything but a regular file.
TFileDescriptor HoldProgramFile(const std::string& path);

// The held regular file, opened for reading through the descriptor (never through a name
// again); closed where it may not be read or the system has no /proc.
TFileDescriptor ReadProgramFile(const TFileDescriptor& held);

// The regular file at `path`, open for reading: ReadProgramFile(HoldProgramFile(path)).
TFileDescriptor OpenProgramFile(const std::string& path);

// The first `limit` bytes of the open file (fewer where it is shorter); nothing where it cannot
// be read.
std::optional<std::string> ReadHead(const TFileDescriptor& file, std::size_t limit);

// ELFCLASS32 or ELFCLASS64 for the head of an ELF program; ELFCLASSNONE for anything else.
int ElfClass(std::string_view head);

}  // namespace platform_linux
