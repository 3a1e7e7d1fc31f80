#include "platform/linux/ServiceErrors.h"

#include "platform/linux/LastError.h"

namespace platform_linux {

namespace {
// The file named by the last failed start on this thread, kept beside the last-error value.
thread_local std::string namedFile;
}  // namespace

BOOL FailNaming(int code, std::string_view file) {
  namedFile = file;
  return Fail(code);
}

std::string ServiceErrorMessage(DWORD code) {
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
             "it (the package wine32)";
    case ErrorNotWindowsProgram:
      return namedFile + " is not a Windows program";
    default:
      return {};
  }
}

}  // namespace platform_linux
