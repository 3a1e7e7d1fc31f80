#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform_linux {

// Where process creation looks for a program named without a directory, in the order Windows
// looks as far as POSIX has the places: the directory of the running program's own executable,
// then the current directory, then the directories of PATH in their order. Windows' system
// directories have no counterpart here. Empty PATH entries are left out (the current directory
// is in the list already); an unset PATH adds nothing. A place that cannot be determined
// (no /proc, a removed current directory) is left out.
std::vector<std::string> ExecutableSearchDirectories();
// The same, its first places (ProgramFolders) as the caller read them.
std::vector<std::string> ExecutableSearchDirectories(std::vector<std::string> programFolders);

// The two places of that search that belong to the launcher rather than the system: its own
// executable's directory and the current directory, in that order. A Windows program of the
// emulator is looked for only here, as the one the user put beside the launcher or the games.
std::vector<std::string> ProgramFolders();

// The directories of PATH in their order, empty entries left out; nothing for an unset PATH.
std::vector<std::string> PathDirectories();

// The file that a program name stands for. A name holding '/' is a path and is taken as it
// stands, found or not. Any other name is looked up in `directories` in order, and the first
// entry of that name that is not a directory is the one, executable or not: like Windows, the
// search does not pass over a file it cannot run to try the next place, so starting it fails
// with the reason instead. The name is used as it is; no extension is added.
std::optional<std::string> FindExecutable(std::string_view name,
                                          const std::vector<std::string>& directories);

// The Windows program that `name` stands for where Windows would add the extension: the first
// entry of `directories` holding `name` + ".exe" that is not a directory, the name matched
// without regard to ASCII case as Windows matches it ("Corvanta.EXE" too). Where one directory
// holds several such names, the exact one wins, then the first in byte order, so the choice
// does not depend on the order in which the directory lists them.
std::optional<std::string> FindWindowsProgram(std::string_view name,
                                              const std::vector<std::string>& directories);

}  // namespace platform_linux
