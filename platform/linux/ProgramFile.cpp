/*
 * Opens a program's file only when it is a regular file and reads its first bytes from offset 0.
 * It then judges from those bytes whether it is a 32- or 64-bit ELF program. ReadHead expects the
 * descriptor OpenProgramFile gives, and treats a closed one as unreadable.
 */
#include "platform/linux/ProgramFile.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform_linux {

TFileDescriptor OpenProgramFile(const std::string& path) {
  // O_NONBLOCK keeps the open itself from waiting on a FIFO before fstat can reject it.
  TFileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status;
  if (file.IsOpen() && (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)))
    file.Reset();
  return file;
}

std::optional<std::string> ReadHead(const TFileDescriptor& file, std::size_t limit) {
  std::string head(limit, '\0');
  const ssize_t count = file.IsOpen() ? ::pread(file.Get(), head.data(), head.size(), 0) : -1;
  if (count < 0) return std::nullopt;
  head.resize(static_cast<std::size_t>(count));
  return head;
}

int ElfClass(std::string_view head) {
  // Both the ELF magic and the class byte at EI_CLASS must lie within the head; any other class
  // byte gives ELFCLASSNONE.
  if (head.size() <= EI_CLASS || !head.starts_with(std::string_view(ELFMAG, SELFMAG)))
    return ELFCLASSNONE;
  const int elfClass = head[EI_CLASS];
  return elfClass == ELFCLASS32 || elfClass == ELFCLASS64 ? elfClass : ELFCLASSNONE;
}

}  // namespace platform_linux
