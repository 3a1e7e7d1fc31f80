#pragma once

#include <optional>
#include <string>

namespace platform_linux {

// The processor a Windows program's code is for, as its file header names it.
enum class TWindowsMachine { X86, X64, Other };

// What the file at `path` says of itself as a Windows program (the DOS stub leading to a PE
// header); nothing for a file that is no Windows program, or that cannot be read.
std::optional<TWindowsMachine> WindowsProgramMachine(const std::string& path);

}  // namespace platform_linux
