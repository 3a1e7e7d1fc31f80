#pragma once

#include <string>
#include <string_view>

#include "platform/linux/Win32ApiLinux.h"

namespace platform_linux {

// Failures of the POSIX services that no errno value names. They carry the bit Windows keeps
// for codes of an application's own, so that none is taken for a system error, and are
// reported through the last-error value like any errno value.
inline constexpr int ApplicationErrorBit = 0x20000000;
// A FIFO, socket or device where a settings file was expected; it was not opened.
inline constexpr int ErrorNotRegularFile = ApplicationErrorBit | 1;
// A symbolic link in a sticky world-writable folder whose owner is neither the user storing
// nor the folder's owner (the system's own rule for such folders).
inline constexpr int ErrorLinkNotFollowed = ApplicationErrorBit | 2;
// A program that does not take the lock changed the file again and again during a read or a store.
inline constexpr int ErrorFileChangedMeanwhile = ApplicationErrorBit | 4;
// The program exists, but the interpreter its first line names does not.
inline constexpr int ErrorInterpreterMissing = ApplicationErrorBit | 5;
// The emulator found is a Windows program, and there is no `wine` on PATH to start it with.
inline constexpr int ErrorWineMissing = ApplicationErrorBit | 6;
// The emulator found is a 32-bit Windows program, and Wine's 32-bit part is not installed.
inline constexpr int ErrorWine32Missing = ApplicationErrorBit | 7;
// The file found under the Windows program's name is no Windows program.
inline constexpr int ErrorNotWindowsProgram = ApplicationErrorBit | 8;
// A settings file in a sticky world-writable folder whose owner is neither the user storing nor
// the folder's owner: anyone may have put it there (the system's own rule for such folders).
inline constexpr int ErrorFileNotOwnedInSharedFolder = ApplicationErrorBit | 9;
// The program search passed over the file it names: another user's file in a folder other users
// may write; another user's link in a sticky shared folder; something that is no regular file;
// a file the user may not run. Each names the file passed over.
inline constexpr int ErrorProgramOfOtherUser = ApplicationErrorBit | 10;
inline constexpr int ErrorProgramLinkNotFollowed = ApplicationErrorBit | 11;
inline constexpr int ErrorProgramNotRegularFile = ApplicationErrorBit | 12;
inline constexpr int ErrorProgramNotExecutable = ApplicationErrorBit | 13;
// Starts through Wine that cannot work, known before Wine is started: a path with a character
// Windows does not allow in names (the detail names the component and the character), a Wine
// prefix of another user (the detail names it), a Windows program cut short (the detail gives
// its length), a Windows program for a processor Wine does not run here (the detail names it).
inline constexpr int ErrorPathNotForWine = ApplicationErrorBit | 14;
inline constexpr int ErrorWinePrefixOfOtherUser = ApplicationErrorBit | 15;
inline constexpr int ErrorWindowsProgramCut = ApplicationErrorBit | 16;
inline constexpr int ErrorWindowsProgramForOtherMachine = ApplicationErrorBit | 17;
// Wine ended at once without starting the program; the detail is the first line Wine wrote.
inline constexpr int ErrorWineFailed = ApplicationErrorBit | 18;

// Records `code`, one of the codes above, as the last error, with the file its message names
// (the missing interpreter, the Windows program) and the detail it gives, and gives FALSE.
BOOL FailNaming(int code, std::string_view file, std::string_view detail = {});

// Records ErrorInterpreterMissing as the last error, with the interpreter that the message
// names, and gives FALSE.
inline BOOL FailForMissingInterpreter(std::string_view interpreter) {
  return FailNaming(ErrorInterpreterMissing, interpreter);
}

// The words for one of the codes above; empty for any other code.
std::string ServiceErrorMessage(DWORD code);

}  // namespace platform_linux
