/*
 * Reads a whole file by path in 16 KiB pieces until it ends, since files such as those of /proc
 * report no size; a file that cannot be opened gives an empty string.
 */
#include "platform/linux/ProcFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/linux/FileDescriptor.h"

namespace platform_linux {

std::string ReadProcFile(const char* path) {
  const TFileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
  std::string text;
  if (!file.IsOpen()) return text;
  char buffer[16384];
  constexpr std::size_t Longest = 16 * 1024 * 1024;
  for (;;) {
    const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    // End of file or a failed read ends the loop and keeps what was read. The size check runs
    // before appending, so the text may pass 16 MiB by at most one buffer.
    if (count <= 0 || text.size() > Longest) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

}  // namespace platform_linux
