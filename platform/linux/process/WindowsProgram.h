#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/linux/FileDescriptor.h"

namespace platform_linux {

// The processor a Windows program's code is for, as its file header names it.
enum class TWindowsMachine { X86, X64, Other };

// What a Windows program's headers say of it (the DOS stub leading to a PE header).
struct TWindowsProgramFacts {
  TWindowsMachine Machine = TWindowsMachine::Other;
  std::uint16_t MachineCode = 0;
  // Whether every part its headers point to lies within the file: not so in a copy cut short
  // (a download broken off), which no loader can map.
  bool Whole = false;
  std::uint64_t FileSize = 0;
};

// What the file open for reading says of itself as a Windows program; nothing for a file that is
// no Windows program, or that cannot be read.
std::optional<TWindowsProgramFacts> ReadWindowsProgram(const TFileDescriptor& file);

// The processors a PE machine code stands for, as users know them ("ARM64 processors"), or the
// code in hexadecimal.
std::string WindowsMachineName(std::uint16_t code);

}  // namespace platform_linux
