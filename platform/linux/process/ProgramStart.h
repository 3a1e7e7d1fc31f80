#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/linux/process/ProgramFile.h"

namespace platform_linux {

// What one start by command line runs: the file to execute, held (ProgramFile.h), and the
// arguments it gets.
struct TProgramStart {
  TProgramFile Program;
  std::vector<std::string> Arguments;
  // The Windows program, where the start is one through Wine.
  std::string WindowsProgram;
};

// The start that `arguments` (a split command line, the program's name first) asks for.
//
// A program of that name found by the search for process creation (ExecutableSearchDirectories,
// by the rules of FindExecutable) runs as it is, with the arguments as they stand. Where there
// is none, the Windows program of that name (name.exe, in any letter case) in the launcher's
// folder or the current folder runs through the user's Wine: `wine`, found on PATH, is given the
// program's full path and the arguments after the name, so that the program's own argv[1..] are
// those it would get from the same command line on Windows.
//
// What would make Wine fail is said before Wine starts, as one of the services' own codes
// (ServiceErrors.h) naming the program: no Windows program, or one cut short, or one for a
// processor Wine does not run; a path Wine cannot name; no Wine, or no 32-bit Wine for a
// 32-bit program; a Wine prefix of another user. Where nothing was found, the first file the
// searches passed over is named with the reason (another user's, not executable, ...); with
// nothing passed over either, the last error is ENOENT.
std::optional<TProgramStart> PlanProgramStart(std::vector<std::string> arguments);

}  // namespace platform_linux
