#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/process/ProgramFile.h"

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

// The directories of PATH in their order, empty entries left out. An unset PATH stands for the
// system's default program path (/bin:/usr/bin), as in the C library's own program search.
std::vector<std::string> PathDirectories();

// What a search for one program came to: the file found, held open, and the first file of the
// name that the search passed over and why (one of the program codes of ServiceErrors.h), which
// is what to tell the user where nothing was found.
struct TProgramSearch {
  std::optional<TProgramFile> Found;
  std::string PassedOver;
  int PassedOverBecause = 0;
};

// The program file that a program name stands for. A name holding '/' is a path and is taken
// as it stands. Any other name is looked up in `directories` in order, and the first entry of
// that name the user could trust to run is the one. Passed over, as if absent: a directory;
// anything that is no regular file (never opened: a device acts on being opened); a file this
// user may not execute, as the system's own program search passes it over; in a folder others
// may write (sticky, or writable by group or by all), a file that belongs to neither this user
// nor root, and another user's symbolic link where the settings store would not follow it
// either (StickyFolder.h). The file found is held (TProgramFile), so the one checked is the one
// started. The name is used as it is; no extension is added.
TProgramSearch FindExecutable(std::string_view name, const std::vector<std::string>& directories);

// The Windows program that `name` stands for where Windows would add the extension: in the first
// of `directories` that holds one, `name` + ".exe" matched without regard to ASCII case as Windows
// matches it ("Corvanta.EXE" too), passed over by the same rules as above but for the execute
// permission, which Wine does not need. Where one directory holds several such names, the exact
// one wins, then the first in byte order of those not passed over, so that neither the order in
// which the directory lists them nor another user's variant of the name decides.
TProgramSearch FindWindowsProgram(std::string_view name,
                                  const std::vector<std::string>& directories);

}  // namespace platform_linux
