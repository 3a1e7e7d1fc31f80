#include <cstring>

#include "platform/SystemError.h"
#include "platform/linux/ServiceErrors.h"

// The last-error value is an errno value here, or one of the services' own codes.
std::string SystemErrorMessage(DWORD code) {
  if (std::string own = platform_linux::ServiceErrorMessage(code); !own.empty()) return own;
  return std::strerror(static_cast<int>(code));
}
