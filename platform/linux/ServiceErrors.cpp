/*
 * Keeps per thread, beside the last-error value, the file and detail that the services' own
 * failure codes name, and turns those codes into messages. FailNaming stores both strings, then
 * records the code through Fail. ServiceErrorMessage reads the strings back, so a message is built
 * from the latest FailNaming on the same thread. It must therefore be asked for before another
 * failure overwrites them. Codes whose messages name no file ignore the stored strings.
 */
#include "platform/linux/ServiceErrors.h"

#include "platform/linux/LastError.h"

namespace platform_linux {

namespace {
// The file named by the last failed start on this thread, kept beside the last-error value.
thread_local std::string namedFile;
// The text some messages add after the file's name; a FailNaming call without a detail empties it
// through the default argument.
thread_local std::string namedDetail;
}  // namespace

BOOL FailNaming(int code, std::string_view file, std::string_view detail) {
  namedFile = file;
  namedDetail = detail;
  return Fail(code);
}

std::string ServiceErrorMessage(DWORD code) {
  // The cast undoes Fail's conversion to DWORD, so the code compares with the int constants of
  // ServiceErrors.h.
  switch (static_cast<int>(code)) {
    case ErrorNotRegularFile:
      return "Not a regular file";
    case ErrorLinkNotFollowed:
      return "Not following another user's symbolic link in a shared folder";
    case ErrorFileChangedMeanwhile:
      return "Changed by another program during the store";
    case ErrorFileNotOwnedInSharedFolder:
      return "Not writing another user's file in a shared folder";
    case ErrorInterpreterMissing:
      return "Interpreter " + namedFile + " not found";
    case ErrorWineMissing:
      return namedFile +
             " is a Windows program and needs Wine, which is not on PATH: install Wine (the "
             "package wine)";
    case ErrorWine32Missing:
      return namedFile +
             " is a 32-bit Windows program and needs 32-bit Wine, which is not installed: install "
             "it (on Debian and Ubuntu: dpkg --add-architecture i386, apt update, then apt "
             "install wine32:i386)";
    case ErrorNotWindowsProgram:
      return namedFile + " is not a Windows program";
    case ErrorProgramOfOtherUser:
      return namedFile +
             " was not started: it belongs to another user, in a folder other users may write";
    case ErrorProgramLinkNotFollowed:
      return namedFile +
             " was not started: it is another user's symbolic link, in a folder other users may "
             "write";
    case ErrorProgramNotRegularFile:
      return namedFile + " was not started: it is not a regular file";
    case ErrorProgramNotExecutable:
      return namedFile + " was not started: you may not run it (no execute permission)";
    case ErrorPathNotForWine:
      return namedFile + " cannot be started through Wine: " + namedDetail;
    case ErrorWinePrefixOfOtherUser:
      return namedFile + " cannot be started through Wine: its prefix " + namedDetail +
             " belongs to another user, and Wine runs only in a prefix of your own (set "
             "WINEPREFIX to a folder of yours)";
    // The detail here is the file's length as text: a detail of "1024" gives "... past the end of
    // the file (1024 bytes); copy it again".
    case ErrorWindowsProgramCut:
      return namedFile + " is damaged: its headers point past the end of the file (" + namedDetail +
             " bytes); copy it again";
    case ErrorWindowsProgramForOtherMachine:
      return namedFile + " is a Windows program for " + namedDetail +
             ", which Wine cannot run on this machine";
    case ErrorWineFailed:
      return "Wine could not start " + namedFile + ": " + namedDetail;
    // Errno values and unknown codes give an empty string, which SystemErrorMessage takes as its
    // sign to fall back to strerror.
    default:
      return {};
  }
}

}  // namespace platform_linux
