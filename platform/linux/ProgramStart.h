#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform_linux {

// What one start by command line runs: the file to execute and the arguments it gets.
struct TProgramStart {
  std::string Program;
  std::vector<std::string> Arguments;
};

// The start that `arguments` (a split command line, the program's name first) asks for.
//
// A program of that name found by the search for process creation (ExecutableSearchDirectories)
// runs as it is, with the arguments as they stand. Where there is none, the Windows program of
// that name (name.exe, in any letter case) in the launcher's folder or the current folder runs
// through the user's Wine: `wine`, found on PATH, is given the program's full path and the
// arguments after the name, so that the program's own argv[1..] are those it would get from
// the same command line on Windows.
//
// Nothing found gives ENOENT as the last error; a Windows program that cannot be started so
// gives one of the services' own codes (ServiceErrors.h) naming it. Either way, nothing.
std::optional<TProgramStart> PlanProgramStart(std::vector<std::string> arguments);

}  // namespace platform_linux
