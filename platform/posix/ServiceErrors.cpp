#include "platform/posix/ServiceErrors.h"

#include "platform/posix/LastError.h"

namespace platform_posix {

namespace {
// The interpreter of the last failed start on this thread, kept beside the last-error value.
thread_local std::string missingInterpreter;
}  // namespace

BOOL FailForMissingInterpreter(std::string_view interpreter) {
  missingInterpreter = interpreter;
  return Fail(ErrorInterpreterMissing);
}

std::string ServiceErrorMessage(DWORD code) {
  switch (static_cast<int>(code)) {
    case ErrorNotRegularFile:
      return "Not a regular file";
    case ErrorLinkNotFollowed:
      return "Not following another user's symbolic link in a shared folder";
    case ErrorFileLocked:
      return "Locked by another program";
    case ErrorFileChangedMeanwhile:
      return "Changed by another program during the store";
    case ErrorInterpreterMissing:
      return "Interpreter " + missingInterpreter + " not found";
    default:
      return {};
  }
}

}  // namespace platform_posix
