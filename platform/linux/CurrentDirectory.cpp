#include "platform/linux/CurrentDirectory.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/linux/Win32ApiLinux.h"

namespace platform_linux {

int CurrentDirectory(std::string& directory) {
  // The C library sizes the buffer to the path itself, however long the kernel reports it.
  const std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
  if (path == nullptr) return errno;
  directory = path.get();
  return 0;
}

}  // namespace platform_linux

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  std::string directory;
  if (const int error = platform_linux::CurrentDirectory(directory)) {
    SetLastError(static_cast<DWORD>(error));
    return 0;
  }
  // Too small a buffer is left alone; the answer is then the size needed, terminator included.
  if (lpBuffer == nullptr || directory.size() >= nBufferLength)
    return static_cast<DWORD>(directory.size() + 1);
  std::memcpy(lpBuffer, directory.c_str(), directory.size() + 1);
  return static_cast<DWORD>(directory.size());
}
