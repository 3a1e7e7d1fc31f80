#include "platform/linux/store/FilePlace.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/ServiceErrors.h"
#include "platform/linux/StickyFolder.h"
#include "platform/linux/SymbolicLink.h"

namespace platform_linux {

namespace {

// The system's own bound on the links one lookup follows.
constexpr int MaxLinks = 40;

TFileDescriptor OpenFolder(int folder, const char* name) {
  return TFileDescriptor(::openat(folder, name, O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Whether a link found in `folder` may be followed. In a folder that is sticky and writable by
// all, anyone may plant a link; only the links of those trusted there already are followed.
bool MayFollow(int folder, const struct stat& link) {
  struct stat holder;
  if (::fstat(folder, &holder) != 0) return false;
  return MayUseInFolder(holder, link.st_uid);
}

// Takes the next component off the front of `rest`, skipping separators; false when none is
// left. `last` tells whether nothing follows it, not even a separator.
bool NextComponent(std::string& rest, std::string& name, bool& last) {
  const std::size_t start = rest.find_first_not_of('/');
  if (start == std::string::npos) return false;
  const std::size_t end = rest.find('/', start);
  last = end == std::string::npos;
  name = rest.substr(start, last ? std::string::npos : end - start);
  rest.erase(0, last ? rest.size() : end);
  return true;
}

// The usual path (the current folder and the file's name, with no link on the way) in one
// system call: the folder opened with every link refused, and a look at the last component
// that tells whether it is a link. Anything else, or a system without openat2, takes the walk.
bool FindPlaceWithoutLinks(std::string_view path, TFilePlace& place) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash + 1 == path.size()) return false;
  const std::string name(path.substr(slash + 1));
  if (name == "." || name == "..") return false;
  const std::string folderPath(slash == 0 ? "/" : path.substr(0, slash));
  // Open for reading where the folder may be read, so that waiters for the file's lock can
  // leave a notice on it (platform/linux/store/FileLock.h); else only as a place.
  open_how how{};
  how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS;
  TFileDescriptor folder(
      static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, folderPath.c_str(), &how, sizeof how)));
  if (!folder.IsOpen() && errno == EACCES) {
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    folder = TFileDescriptor(
        static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, folderPath.c_str(), &how, sizeof how)));
  }
  if (!folder.IsOpen()) return false;
  struct stat status;
  if (::fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
          ? S_ISLNK(status.st_mode)
          : errno != ENOENT)
    return false;
  place.folder = std::move(folder);
  place.name = name;
  return true;
}

}  // namespace

int FindFilePlace(std::string_view path, TFilePlace& place) {
  if (path.empty()) return ENOENT;
  if (FindPlaceWithoutLinks(path, place)) return 0;
  std::string rest(path);
  TFileDescriptor folder = OpenFolder(AT_FDCWD, rest.front() == '/' ? "/" : ".");
  if (!folder.IsOpen()) return errno;
  std::string name;
  bool last = false;
  int links = 0;
  while (NextComponent(rest, name, last)) {
    if (name == "." || name == "..") {
      if (last) return EISDIR;
      folder = OpenFolder(folder.Get(), name.c_str());
      if (!folder.IsOpen()) return errno;
      continue;
    }
    TFileDescriptor entry(::openat(folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entry.IsOpen()) {
      if (errno == ENOENT && last) break;
      return errno;
    }
    struct stat status;
    if (::fstat(entry.Get(), &status) != 0) return errno;
    if (S_ISLNK(status.st_mode)) {
      if (++links > MaxLinks) return ELOOP;
      if (!MayFollow(folder.Get(), status)) return ErrorLinkNotFollowed;
      std::string target;
      if (const int error = ReadLinkAt(entry.Get(), "", target)) return error;
      if (target.empty()) return ENOENT;
      if (target.front() == '/') {
        folder = OpenFolder(AT_FDCWD, "/");
        if (!folder.IsOpen()) return errno;
      }
      rest.insert(0, target);
      continue;
    }
    if (last) break;
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
    folder = std::move(entry);
  }
  if (!last) return EISDIR;
  // The folder for reading where it may be read, as in the usual case (the lock's notices).
  if (TFileDescriptor readable(::openat(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      readable.IsOpen())
    folder = std::move(readable);
  place.folder = std::move(folder);
  place.name = std::move(name);
  return 0;
}

}  // namespace platform_linux
