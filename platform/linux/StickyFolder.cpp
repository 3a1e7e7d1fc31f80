#include "platform/linux/StickyFolder.h"

#include <unistd.h>

#include <charconv>
#include <string>
#include <string_view>

#include "platform/linux/ProcFile.h"

namespace platform_linux {

namespace {

// The id the system shows for any id without a mapping, where /proc cannot say otherwise.
constexpr uid_t OverflowUid = 65534;

// Whether `uid` as this process sees it stands for a user of its own: it lies in one of the
// ranges of this user namespace's map ("inside outside count" lines). Without the map (no
// /proc) only the overflow id is taken for an unmapped one.
bool HasMapping(uid_t uid) {
  const std::string map = ReadProcFile("/proc/self/uid_map");
  if (map.empty()) return uid != OverflowUid;
  std::string_view rest(map);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    unsigned long long field[3];
    bool whole = true;
    for (unsigned long long& value : field) {
      const std::size_t start = line.find_first_not_of(' ');
      if (start == std::string_view::npos) {
        whole = false;
        break;
      }
      line.remove_prefix(start);
      const auto parsed = std::from_chars(line.data(), line.data() + line.size(), value);
      if (parsed.ec != std::errc()) {
        whole = false;
        break;
      }
      line.remove_prefix(static_cast<std::size_t>(parsed.ptr - line.data()));
    }
    if (whole && uid >= field[0] && uid - field[0] < field[2]) return true;
  }
  return false;
}

}  // namespace

bool IsStickyShared(const struct stat& folder) {
  constexpr mode_t Shared = S_ISVTX | S_IWOTH;
  return (folder.st_mode & Shared) == Shared;
}

bool MayUseInFolder(const struct stat& folder, uid_t owner) {
  if (!IsStickyShared(folder)) return true;
  if (owner != ::geteuid() && owner != folder.st_uid) return false;
  // The same id on both sides stands for one user only where it is a mapped one.
  return HasMapping(owner);
}

bool OthersMayWrite(const struct stat& folder) {
  return (folder.st_mode & (S_ISVTX | S_IWGRP | S_IWOTH)) != 0;
}

bool MayRunFromFolder(const struct stat& folder, uid_t owner) {
  if (!OthersMayWrite(folder)) return true;
  return (owner == ::geteuid() || owner == 0) && HasMapping(owner);
}

}  // namespace platform_linux
