#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

// Why a program did not start, in words that name it: the system's own texts for the codes
// process creation gives leave the program out ("File not found") or hold an insert for it
// ("Bad EXE format for %1"), since the system leaves naming the file to whoever shows them.

// The code a failed start leaves as the last error. It carries the bit Windows keeps for an
// application's own codes, so it is never taken for a system error; SystemErrorMessage gives
// the words kept for the last failed start on the calling thread.
inline constexpr DWORD ErrorProgramNotStarted = 0x20000000u | 1u;

// The program a command line names, as process creation reads it: the first token (quoted, or up
// to the first blank), with ".exe" added to a name without an extension.
std::wstring ProgramOfCommandLine(std::wstring_view commandLine);

// The folders process creation looks in, in its order, for a program named without a folder:
// the launcher's own, the current one, the system folder, the 16-bit system folder, the Windows
// folder, then those of PATH. Each appears once.
std::vector<std::wstring> ProgramSearchFolders();

// Records why `program` did not start (`code`, the system's) and gives FALSE with
// ErrorProgramNotStarted as the last error.
BOOL FailProgramStart(std::wstring_view program, DWORD code);

// The words recorded by the last FailProgramStart on this thread.
std::string LastProgramStartFailure();

// The system's text for `code` with each insert (%1, %2, ...) replaced by `name`.
std::string SystemTextNaming(DWORD code, std::string_view name);
