/*
 * Finds the interpreter a program file names, so that a start failing with ENOENT can say what is
 * missing. ProgramInterpreter reopens the held file and reads at most its first 256 bytes. It then
 * takes PT_INTERP from an ELF program header table, or else the first word of a #! line.
 */
#include "platform/linux/process/ProgramInterpreter.h"

#include <elf.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string_view>

#include "platform/Blanks.h"
#include "platform/linux/process/ProgramFile.h"

namespace platform_linux {

namespace {

// The system reads at most this much of a script's first line.
constexpr std::size_t ScriptLineLimit = 256;

bool ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
  return ::pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

std::optional<std::string> ScriptInterpreter(std::string_view head) {
  if (!head.starts_with("#!")) return std::nullopt;
  // With no newline, find gives npos, and npos - 2 as a length takes the rest of the head.
  std::string_view line = head.substr(2, head.find('\n') - 2);
  line.remove_prefix(blanks::Skip(line, 0));
  if (line.empty()) return std::nullopt;
  // The interpreter ends at the first blank; any argument after it on the line is dropped.
  return std::string(line.substr(0, line.find_first_of(blanks::SpaceAndTab)));
}

// PT_INTERP of an ELF program of either class, which names its dynamic loader.
template <typename Header, typename ProgramHeader>
std::optional<std::string> ElfInterpreter(int fd) {
  Header header;
  // An entry size other than the struct's is refused, since stepping by the wrong size would
  // misread every entry.
  if (!ReadAt(fd, &header, sizeof header, 0) || header.e_phentsize != sizeof(ProgramHeader))
    return std::nullopt;
  for (unsigned index = 0; index < header.e_phnum; ++index) {
    ProgramHeader segment;
    if (!ReadAt(fd, &segment, sizeof segment,
                static_cast<off_t>(header.e_phoff + index * sizeof segment)))
      return std::nullopt;
    if (segment.p_type != PT_INTERP) continue;
    // The size is bounded by PATH_MAX before the buffer is allocated from it.
    if (segment.p_filesz == 0 || segment.p_filesz > PATH_MAX) return std::nullopt;
    std::string path(segment.p_filesz, '\0');
    if (!ReadAt(fd, path.data(), path.size(), static_cast<off_t>(segment.p_offset)))
      return std::nullopt;
    // The stored path carries a trailing NUL; strlen trims the string at its first NUL.
    path.resize(std::strlen(path.c_str()));
    return path;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ProgramInterpreter(const TFileDescriptor& program) {
  const TFileDescriptor file = ReadProgramFile(program);
  const std::optional<std::string> head = ReadHead(file, ScriptLineLimit);
  if (!head) return std::nullopt;
  switch (ElfClass(*head)) {
    case ELFCLASS32:
      return ElfInterpreter<Elf32_Ehdr, Elf32_Phdr>(file.Get());
    case ELFCLASS64:
      return ElfInterpreter<Elf64_Ehdr, Elf64_Phdr>(file.Get());
  }
  // An ELF file of neither class reports no interpreter rather than being taken for a script.
  if (head->starts_with(std::string_view(ELFMAG, SELFMAG))) return std::nullopt;
  return ScriptInterpreter(*head);
}

}  // namespace platform_linux
