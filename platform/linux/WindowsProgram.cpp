/*
 * Reads a file's DOS header to find the little-endian offset of its PE header at 0x3C and checks
 * the PE signature there. It then maps the 16-bit machine field that follows to X86, X64 or Other.
 * A failed open, a short read, a missing "MZ" or a mismatched signature each give nothing.
 */
#include "platform/linux/WindowsProgram.h"

#include <unistd.h>

#include <array>
#include <cstdint>

#include "platform/linux/ProgramFile.h"

namespace platform_linux {

namespace {

// The DOS header's "MZ", and where it keeps the offset of the PE header.
constexpr std::uint32_t PeHeaderOffsetAt = 0x3C;
// The PE signature, "PE\0\0", is followed by the file header, which begins with the machine.
constexpr std::array<unsigned char, 4> PeSignature{'P', 'E', 0, 0};
// Machine values of the PE file header for x86 and x86-64; any other value gives Other.
constexpr std::uint16_t MachineI386 = 0x014C;
constexpr std::uint16_t MachineAmd64 = 0x8664;

// True only when all Size bytes were read, so a file that ends early counts the same as one that
// cannot be read.
template <std::size_t Size>
bool ReadAt(int fd, std::array<unsigned char, Size>& buffer, off_t offset) {
  return ::pread(fd, buffer.data(), Size, offset) == static_cast<ssize_t>(Size);
}

}  // namespace

std::optional<TWindowsMachine> WindowsProgramMachine(const std::string& path) {
  const TFileDescriptor file = OpenProgramFile(path);
  if (!file.IsOpen()) return std::nullopt;

  std::array<unsigned char, PeHeaderOffsetAt + 4> dosHeader;
  if (!ReadAt(file.Get(), dosHeader, 0) || dosHeader[0] != 'M' || dosHeader[1] != 'Z')
    return std::nullopt;
  // Little-endian 32 bits: bytes 80 00 00 00 at 0x3C give peAt 0x80. The top byte is widened first
  // so that its shift by 24 is done unsigned.
  const std::uint32_t peAt = dosHeader[PeHeaderOffsetAt] | dosHeader[PeHeaderOffsetAt + 1] << 8 |
                             dosHeader[PeHeaderOffsetAt + 2] << 16 |
                             static_cast<std::uint32_t>(dosHeader[PeHeaderOffsetAt + 3]) << 24;

  std::array<unsigned char, PeSignature.size() + 2> peHeader;
  if (!ReadAt(file.Get(), peHeader, peAt)) return std::nullopt;
  for (std::size_t at = 0; at < PeSignature.size(); ++at)
    if (peHeader[at] != PeSignature[at]) return std::nullopt;
  // The machine follows the four signature bytes, low byte first: 4C 01 gives 0x014C, X86.
  const auto machine = static_cast<std::uint16_t>(peHeader[4] | peHeader[5] << 8);
  if (machine == MachineI386) return TWindowsMachine::X86;
  if (machine == MachineAmd64) return TWindowsMachine::X64;
  return TWindowsMachine::Other;
}

}  // namespace platform_linux
