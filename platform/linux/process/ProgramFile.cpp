/*
 * Resolves a program's name only once: HoldProgramFile pins the regular file with O_PATH, and
 * ReadProgramFile reopens that same file through /proc/self/fd for reading. ReadHead and ElfClass
 * then inspect the opened bytes.
 */
#include "platform/linux/process/ProgramFile.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform_linux {

TFileDescriptor HoldProgramFile(const std::string& path) {
  TFileDescriptor file(::open(path.c_str(), O_PATH | O_CLOEXEC));
  struct stat status;
  // A failed fstat or a file that is not regular leaves the descriptor closed, so callers see only
  // "not open".
  if (file.IsOpen() && (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)))
    file.Reset();
  return file;
}

TFileDescriptor ReadProgramFile(const TFileDescriptor& held) {
  if (!held.IsOpen()) return {};
  // The system's view of the descriptor reopens the very file it holds, which is a regular one.
  const std::string self = "/proc/self/fd/" + std::to_string(held.Get());
  return TFileDescriptor(::open(self.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
}

TFileDescriptor OpenProgramFile(const std::string& path) {
  return ReadProgramFile(HoldProgramFile(path));
}

std::optional<std::string> ReadHead(const TFileDescriptor& file, std::size_t limit) {
  std::string head(limit, '\0');
  // pread at offset 0 leaves the descriptor's position untouched; a closed file yields -1 and so
  // nothing.
  const ssize_t count = file.IsOpen() ? ::pread(file.Get(), head.data(), head.size(), 0) : -1;
  if (count < 0) return std::nullopt;
  head.resize(static_cast<std::size_t>(count));
  return head;
}

int ElfClass(std::string_view head) {
  // The head must reach past EI_CLASS before that byte is read; a short head or one that is not
  // ELF gives ELFCLASSNONE.
  if (head.size() <= EI_CLASS || !head.starts_with(std::string_view(ELFMAG, SELFMAG)))
    return ELFCLASSNONE;
  const int elfClass = head[EI_CLASS];
  return elfClass == ELFCLASS32 || elfClass == ELFCLASS64 ? elfClass : ELFCLASSNONE;
}

}  // namespace platform_linux
