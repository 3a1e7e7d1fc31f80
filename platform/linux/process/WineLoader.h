#pragma once

#include <optional>
#include <string>

#include "platform/linux/process/ExecutableSearch.h"

namespace platform_linux {

// The `wine` command the user has: the first on PATH (the default path where PATH is unset), as
// the system's own program search finds it, by the search's rules (ExecutableSearch.h).
TProgramSearch FindWine();

// The Wine prefix a start of Wine uses: WINEPREFIX, else .wine in the user's home.
std::string WinePrefix();

// The first part of `path` that Wine cannot name as a Windows path (it holds a character
// Windows does not allow in names), with that character; nothing where Wine can name it all.
struct TNameForbiddenInWindows {
  std::string Component;
  char Character;
};
std::optional<TNameForbiddenInWindows> NameWineCannotOpen(const std::string& path);

// Whether the Wine that `wine` starts can run a 32-bit Windows program. A 64-bit Wine hands
// such a program to its 32-bit loader, the `wine` beside its `wine64`; a Wine built to run both
// itself has one 64-bit loader named `wine`; a distribution's `wine` script names the loaders it
// picks from. Where none of these is a 32-bit program that exists, the 32-bit part of Wine is
// not installed. Where the command is none of these shapes, the answer is yes: the start is
// left to report what goes wrong rather than refused on a guess.
bool WineRuns32BitPrograms(const std::string& wine);

}  // namespace platform_linux
