#include "platform/linux/store/MountedFile.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/linux/ProcFile.h"

namespace platform_linux {

namespace {

bool IsMountRoot(int file) {
  struct statx status {};
  if (::statx(file, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS, &status) != 0)
    return false;
  return (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
         (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

// The n-th field (from 0) of a line of fields separated by single spaces.
std::string_view Field(std::string_view line, int n) {
  for (; n > 0; --n) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return {};
    line.remove_prefix(space + 1);
  }
  return line.substr(0, line.find(' '));
}

// A path as the table writes it: space, tab, newline and backslash as three octal digits.
std::string Unescaped(std::string_view field) {
  std::string path;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string_view::npos) {
        path +=
            static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    path += field[i];
  }
  return path;
}

// Whether a bind mount shows this file somewhere: a mount of the file's device whose root is not
// the file system's own, at a place that leads to the very file.
bool IsBindMountSource(const struct stat& status) {
  const std::string table = ReadProcFile("/proc/self/mountinfo");
  const std::string device =
      std::to_string(major(status.st_dev)) + ":" + std::to_string(minor(status.st_dev));
  std::string_view rest(table);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (Field(line, 2) != device || Field(line, 3) == "/") continue;
    const std::string place = Unescaped(Field(line, 4));
    struct stat shown;
    if (::stat(place.c_str(), &shown) == 0 && shown.st_dev == status.st_dev &&
        shown.st_ino == status.st_ino)
      return true;
  }
  return false;
}

}  // namespace

bool IsMountedFile(int file, const struct stat& status) {
  return IsMountRoot(file) || IsBindMountSource(status);
}

}  // namespace platform_linux
