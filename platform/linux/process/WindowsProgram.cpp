/*
 * Reads a file's DOS and PE headers with positioned reads to tell whether it is a Windows program,
 * which processor its file header names, and whether everything the headers point to lies inside
 * the file. ReadWindowsProgram checks "MZ", follows the offset kept at 0x3C to the "PE\0\0"
 * signature, and takes the machine, section count and optional header size from the file header.
 * PointsWithinFile then measures the optional header, the section table, SizeOfHeaders and each
 * section's raw data against the size fstat gives. WindowsMachineName puts a machine code into
 * words for refusals.
 */
#include "platform/linux/process/WindowsProgram.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace platform_linux {

namespace {

// The DOS header's "MZ", and where it keeps the offset of the PE header.
constexpr std::uint32_t PeHeaderOffsetAt = 0x3C;
// The PE signature, "PE\0\0", is followed by the file header, which begins with the machine.
constexpr std::array<unsigned char, 4> PeSignature{'P', 'E', 0, 0};
constexpr std::uint32_t FileHeaderSize = 20;
constexpr std::uint32_t SectionHeaderSize = 40;
// Within the optional header (the same place in PE32 and PE32+): the size of all headers.
constexpr std::uint32_t SizeOfHeadersAt = 60;
constexpr std::uint16_t MachineI386 = 0x014C;
constexpr std::uint16_t MachineAmd64 = 0x8664;

// True only when exactly Size bytes came back: a header that runs past the end of the file reads
// short and counts as absent. pread leaves the descriptor's offset alone.
template <std::size_t Size>
bool ReadAt(int fd, std::array<unsigned char, Size>& buffer, std::uint64_t offset) {
  return ::pread(fd, buffer.data(), Size, static_cast<off_t>(offset)) == static_cast<ssize_t>(Size);
}

template <std::size_t Size>
std::uint32_t Little(const std::array<unsigned char, Size>& bytes, std::size_t at,
                     std::size_t width) {
  std::uint32_t value = 0;
  // Little-endian, from the highest byte down: bytes 0x4C, 0x01 with width 2 give 0x014C.
  for (std::size_t byte = width; byte-- > 0;) value = value << 8 | bytes[at + byte];
  return value;
}

// Whether the optional header, the section table and every section's data lie within the file.
bool PointsWithinFile(int fd, std::uint64_t peAt, std::uint16_t sections,
                      std::uint16_t optionalSize, std::uint64_t fileSize) {
  // A PE header at 0x80 puts the optional header at 0x80 + 4 + 20 = 0x98.
  const std::uint64_t optionalAt = peAt + PeSignature.size() + FileHeaderSize;
  const std::uint64_t tableAt = optionalAt + optionalSize;
  // All sums are 64-bit, so a 32-bit offset plus up to 65535 headers of 40 bytes cannot wrap.
  if (tableAt + std::uint64_t{sections} * SectionHeaderSize > fileSize) return false;
  // SizeOfHeaders is checked only where the optional header is long enough to hold it.
  if (optionalSize >= SizeOfHeadersAt + 4) {
    std::array<unsigned char, 4> sizeOfHeaders;
    if (!ReadAt(fd, sizeOfHeaders, optionalAt + SizeOfHeadersAt) ||
        Little(sizeOfHeaders, 0, 4) > fileSize)
      return false;
  }
  for (std::uint16_t index = 0; index < sections; ++index) {
    std::array<unsigned char, SectionHeaderSize> section;
    if (!ReadAt(fd, section, tableAt + std::uint64_t{index} * SectionHeaderSize)) return false;
    // Raw data size sits at 16 and its file offset at 20; a section with no raw data is not
    // checked.
    const std::uint64_t rawSize = Little(section, 16, 4), rawAt = Little(section, 20, 4);
    if (rawSize != 0 && rawAt + rawSize > fileSize) return false;
  }
  return true;
}

}  // namespace

std::optional<TWindowsProgramFacts> ReadWindowsProgram(const TFileDescriptor& file) {
  struct stat status;
  if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0) return std::nullopt;
  const auto fileSize = static_cast<std::uint64_t>(status.st_size);

  std::array<unsigned char, PeHeaderOffsetAt + 4> dosHeader;
  if (!ReadAt(file.Get(), dosHeader, 0) || dosHeader[0] != 'M' || dosHeader[1] != 'Z')
    return std::nullopt;
  // Any 32-bit offset is taken; one beyond the file fails the read below and gives nothing.
  const std::uint64_t peAt = Little(dosHeader, PeHeaderOffsetAt, 4);

  std::array<unsigned char, PeSignature.size() + FileHeaderSize> peHeader;
  if (!ReadAt(file.Get(), peHeader, peAt)) return std::nullopt;
  for (std::size_t at = 0; at < PeSignature.size(); ++at)
    if (peHeader[at] != PeSignature[at]) return std::nullopt;

  TWindowsProgramFacts facts;
  // In peHeader the machine is at 4, the section count at 6 and the optional header's size at 20,
  // counting the 4 signature bytes.
  facts.MachineCode = static_cast<std::uint16_t>(Little(peHeader, 4, 2));
  facts.Machine = facts.MachineCode == MachineI386    ? TWindowsMachine::X86
                  : facts.MachineCode == MachineAmd64 ? TWindowsMachine::X64
                                                      : TWindowsMachine::Other;
  facts.FileSize = fileSize;
  // Whole is false as well where a section header cannot be read.
  facts.Whole =
      PointsWithinFile(file.Get(), peAt, static_cast<std::uint16_t>(Little(peHeader, 6, 2)),
                       static_cast<std::uint16_t>(Little(peHeader, 20, 2)), fileSize);
  return facts;
}

std::string WindowsMachineName(std::uint16_t code) {
  switch (code) {
    case MachineI386:
      return "x86 processors";
    case MachineAmd64:
      return "x64 processors";
    case 0xAA64:
      return "ARM64 processors";
    case 0x01C0:
    case 0x01C4:
      return "ARM processors";
    case 0x0200:
      return "Itanium processors";
  }
  // Eight bytes hold "0x", four digits and the terminator for any 16-bit code.
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(code));
  return std::string("the processor of machine code ") + hex;
}

}  // namespace platform_linux
