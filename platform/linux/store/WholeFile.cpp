#include "platform/linux/store/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/linux/ServiceErrors.h"
#include "platform/linux/StickyFolder.h"
#include "platform/linux/store/FileLock.h"
#include "platform/linux/store/MountedFile.h"

namespace {

using platform_linux::ErrorFileChangedMeanwhile;
using platform_linux::ErrorFileNotOwnedInSharedFolder;
using platform_linux::ErrorNotRegularFile;
using platform_linux::FindFilePlace;
using platform_linux::TFileDescriptor;
using platform_linux::TFilePlace;
using platform_linux::TLockWait;

// No settings file comes near this size. A larger one is neither read into memory nor written:
// reads give EFBIG at once, whatever the file's size, so a huge or sparse file costs nothing.
constexpr std::size_t MaxProfileFileSize = 4 * 1024 * 1024;

// The walk and the open of the file are two steps; a program that swaps the file for a link
// between them sends the walk round again, a few times at most.
constexpr int MaxWalks = 3;
// A read that a program not taking the lock keeps changing under it is tried again as often.
constexpr int MaxReads = 5;

// Reads to the end, but never more than the bound: a file that grew past it meanwhile gives
// EFBIG rather than a memory the size of the file.
int ReadAll(int fd, off_t sizeHint, std::string& bytes) {
  if (sizeHint < 0 || static_cast<std::size_t>(sizeHint) > MaxProfileFileSize) return EFBIG;
  constexpr std::size_t Limit = MaxProfileFileSize + 1;
  // One byte more than the size shows, so that a file that grew meanwhile is read to its end.
  bytes.resize(static_cast<std::size_t>(sizeHint) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (used >= Limit) {
        bytes.clear();
        return EFBIG;
      }
      bytes.resize(bytes.size() * 2 < Limit ? bytes.size() * 2 : Limit);
    }
    const ssize_t count =
        ::pread(fd, bytes.data() + used, bytes.size() - used, static_cast<off_t>(used));
    if (count < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return errno;
    }
    if (count == 0) break;
    used += static_cast<std::size_t>(count);
  }
  bytes.resize(used);
  return 0;
}

bool SameTimes(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Reads the file whole and makes sure nothing wrote to it during the read: a program that does
// not take the lock may be midway through its own write, and half a text must never be taken
// for the file's (a store would write it back). `status` is the file's status before the read,
// and becomes the status the text read was checked against.
int ReadUnchanged(int fd, struct stat& status, std::string& bytes) {
  for (int read = 0; read < MaxReads; ++read) {
    if (const int error = ReadAll(fd, status.st_size, bytes)) return error;
    struct stat after;
    if (::fstat(fd, &after) != 0) return errno;
    if (after.st_size == status.st_size && SameTimes(after.st_mtim, status.st_mtim) &&
        SameTimes(after.st_ctim, status.st_ctim) &&
        bytes.size() == static_cast<std::size_t>(after.st_size))
      return 0;
    status = after;
  }
  bytes.clear();
  return ErrorFileChangedMeanwhile;
}

int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t count = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
    offset += count;
  }
  return 0;
}

// Sent from OpenRegular when the name now holds a link: the walk must be made again.
constexpr int Relinked = -1;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the file at the place with `flags` (O_RDONLY or O_RDWR), but only a regular file: its
// type is told from a descriptor that opens nothing (O_PATH), and only that very file is then
// opened, through the system's name for the descriptor, so that no FIFO, socket or device is
// ever opened and nothing swapped in meanwhile is. Without /proc the file is opened by its name
// once more. Either way the file opened must be the one looked at (device and inode), or the
// walk is made again.
int OpenRegular(const TFilePlace& place, int flags, TFileDescriptor& file, struct stat& status) {
  const TFileDescriptor handle(
      ::openat(place.folder.Get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!handle.IsOpen()) return errno;
  if (::fstat(handle.Get(), &status) != 0) return errno;
  if (S_ISLNK(status.st_mode)) return Relinked;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (!S_ISREG(status.st_mode)) return ErrorNotRegularFile;

  constexpr int Common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const std::string own = "/proc/self/fd/" + std::to_string(handle.Get());
  file = TFileDescriptor(::open(own.c_str(), flags | Common));
  if (!file.IsOpen() && errno != ENOENT) return errno;
  if (!file.IsOpen()) {
    file = TFileDescriptor(
        ::openat(place.folder.Get(), place.name.c_str(), flags | Common | O_NOFOLLOW));
    if (!file.IsOpen()) return errno == ELOOP ? Relinked : errno;
  }
  struct stat opened;
  if (::fstat(file.Get(), &opened) != 0) return errno;
  if (!SameFile(opened, status)) {
    file.Reset();
    return Relinked;
  }
  return 0;
}

// "<file name>.<process id>-<count>.tmp", beside the file: the new text while it is written.
// Renamed to "<file name>.<process id>-<count>-<mark>.recover" once it is whole and flushed,
// just before the file is overwritten in place: from then until the overwrite has ended it may
// be the only whole copy of the settings. The mark stands for the text being replaced, so that a
// later store can tell whether the file still holds that text, whole.
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::string_view RecoverySuffix = ".recover";

std::string TemporaryName(std::string_view base) {
  static std::atomic<unsigned> counter{0};
  return std::string(base) + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
         std::string(TemporarySuffix);
}

}  // namespace

// FNV-1a, 64 bits, in hexadecimal: a mark of a text, not a secret.
std::string RecoveryMark(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  char mark[17];
  std::snprintf(mark, sizeof mark, "%016llx", static_cast<unsigned long long>(hash));
  return mark;
}

namespace {

std::string RecoveryName(std::string_view temporaryName, std::string_view replaced) {
  return std::string(temporaryName.substr(0, temporaryName.size() - TemporarySuffix.size())) + "-" +
         RecoveryMark(replaced) + std::string(RecoverySuffix);
}

// What a name of either form tells: the process that made it (0 when the name is of neither
// form) and, for a recovery copy, the mark of the text it was to replace.
struct TTemporaryName {
  pid_t Owner = 0;
  bool Recovery = false;
  std::string_view ReplacedMark;
};

TTemporaryName ParseTemporaryName(std::string_view name, std::string_view base) {
  const bool recovery = name.ends_with(RecoverySuffix);
  const std::string_view suffix = recovery                          ? RecoverySuffix
                                  : name.ends_with(TemporarySuffix) ? TemporarySuffix
                                                                    : std::string_view();
  if (suffix.empty() || !name.starts_with(base) || name.size() <= base.size() + 1 ||
      name[base.size()] != '.')
    return {};
  std::string_view middle =
      name.substr(base.size() + 1, name.size() - base.size() - 1 - suffix.size());
  // A recovery copy of an earlier version of the launcher has no mark: only its text tells.
  std::string_view mark;
  if (const std::size_t last = middle.rfind('-'); recovery && last != std::string_view::npos &&
                                                  middle.size() - last - 1 == 16 &&
                                                  middle.find('-') != last) {
    mark = middle.substr(last + 1);
    middle = middle.substr(0, last);
    if (mark.find_first_not_of("0123456789abcdef") != std::string_view::npos) return {};
  }
  const std::size_t dash = middle.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == middle.size()) return {};
  for (std::size_t i = 0; i < middle.size(); ++i)
    if (i != dash && (middle[i] < '0' || middle[i] > '9')) return {};
  pid_t pid = 0;
  const auto result = std::from_chars(middle.data(), middle.data() + dash, pid);
  if (result.ec != std::errc() || pid <= 0) return {};
  return {pid, recovery, mark};
}

// Whether the file at `name` in the folder holds exactly `bytes`.
bool Holds(int folder, const char* name, std::string_view bytes) {
  const TFileDescriptor file(
      ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status;
  if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<std::size_t>(status.st_size) != bytes.size())
    return false;
  std::string held;
  return ReadAll(file.Get(), status.st_size, held) == 0 && held == bytes;
}

// A temporary file whose process no longer runs is what a killed store left behind: a ".tmp"
// one never replaced anything, so the file is as it was. A ".recover" one is the whole text of a
// store killed while it overwrote the file in place; it goes once the file holds that text (the
// store had ended) or still holds the text it was to replace (the overwrite had not begun, so
// the file is whole), and otherwise stays for the user, since the file was cut midway.
// Files of running processes (another launcher storing at this moment) and of other names stay.
void RemoveStaleTemporaries(int folder, std::string_view base, std::string_view current) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* directory = ::fdopendir(listing);
  if (directory == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(directory)) {
    const TTemporaryName parsed = ParseTemporaryName(entry->d_name, base);
    const pid_t owner = parsed.Owner;
    if (owner == 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat status;
    if (::fstatat(::dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode))
      continue;
    if (parsed.Recovery &&
        (parsed.ReplacedMark.empty() || parsed.ReplacedMark != RecoveryMark(current)) &&
        !Holds(::dirfd(directory), entry->d_name, current))
      continue;
    ::unlinkat(::dirfd(directory), entry->d_name, 0);
  }
  ::closedir(directory);
}

// The size of the list of extended attribute names; -1 where it cannot be told. A file system
// without extended attributes has none.
ssize_t AttributeListSize(int fd) {
  const ssize_t size = ::flistxattr(fd, nullptr, 0);
  if (size < 0 && (errno == ENOTSUP || errno == ENOSYS)) return 0;
  return size;
}

// Whether the new file is the old one in all but its contents: owner, group, mode, no extended
// attributes (ACLs and security labels are such attributes) on either, and no other name of
// the old one that a rename would leave with the old text: neither a second link nor a mount.
bool KeepsIdentity(const TReplaceTarget& target, int newFd) {
  struct stat created;
  if (::fstat(newFd, &created) != 0) return false;
  const struct stat& old = target.status;
  return old.st_nlink == 1 && created.st_uid == old.st_uid && created.st_gid == old.st_gid &&
         (created.st_mode & 07777) == (old.st_mode & 07777) &&
         AttributeListSize(target.file.Get()) == 0 && AttributeListSize(newFd) == 0 &&
         !platform_linux::IsMountedFile(target.file.Get(), old);
}

// Whether the open file still has the length and times it had when it was read: a program that
// does not lock wrote nothing to it since.
bool UnchangedSinceRead(int fd, const struct stat& read) {
  struct stat now;
  return ::fstat(fd, &now) == 0 && now.st_size == read.st_size &&
         SameTimes(now.st_mtim, read.st_mtim) && SameTimes(now.st_ctim, read.st_ctim);
}

// A temporary file beside the target holding `bytes`, flushed. For an existing target it is
// given the target's owner (where allowed) and mode; a new file gets the umask's mode.
struct TTemporary {
  int folder = -1;
  std::string name;
  int fd = -1;

  TTemporary() = default;
  TTemporary(const TTemporary&) = delete;
  TTemporary& operator=(const TTemporary&) = delete;
  ~TTemporary() { Discard(); }
  // The file is now the target's (renamed): nothing to remove.
  void Release() { name.clear(); }
  // Marks the whole, flushed copy as the one to recover from should the overwrite of `replaced`
  // be cut short.
  void MarkForRecovery(std::string_view replaced) {
    const std::string recovery = RecoveryName(name, replaced);
    if (::renameat(folder, name.c_str(), folder, recovery.c_str()) == 0) name = recovery;
  }
  void Discard() {
    if (fd >= 0) ::close(fd);
    if (!name.empty()) ::unlinkat(folder, name.c_str(), 0);
    fd = -1;
    name.clear();
  }
};

// Gives the copy the original's owner and group. Only root may give a file to another owner;
// anyone else's attempt fails and leaves the copy theirs, which KeepsIdentity then finds, so the
// copy is not renamed over the file: the failure is handled there, not here. (A cast to void
// would not quiet the unused-result warning of a fortified build.)
void TryToKeepOwner(int fd, const struct stat& original) {
  if (original.st_uid == ::geteuid() && original.st_gid == ::getegid()) return;
  [[maybe_unused]] const bool given = ::fchown(fd, original.st_uid, original.st_gid) == 0;
}

int WriteTemporary(const TReplaceTarget& target, std::string_view base, std::string_view bytes,
                   TTemporary& temporary) {
  for (int attempt = 0; attempt < 100 && temporary.fd < 0; ++attempt) {
    const std::string name = TemporaryName(base);
    // A new file is created with 0666 so that the kernel applies the umask, as for any file.
    temporary.fd = ::openat(temporary.folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                            target.exists ? S_IRUSR | S_IWUSR : 0666);
    if (temporary.fd >= 0) temporary.name = name;
    if (temporary.fd < 0 && errno != EEXIST) return errno;
  }
  if (temporary.fd < 0) return EEXIST;
  if (target.exists) {
    TryToKeepOwner(temporary.fd, target.status);
    (void)::fchmod(temporary.fd, target.status.st_mode & 07777);
  }
  if (const int error = WriteAllAt(temporary.fd, bytes, 0)) return error;
  if (::fdatasync(temporary.fd) != 0) return errno;
  return 0;
}

// Renames the temporary file to the missing file's name, unless a program that does not lock
// made a file of that name meanwhile (ErrorFileChangedMeanwhile). A file system that cannot
// rename without replacing gets a look first and a plain rename.
int RenameIntoPlace(int folder, const std::string& temporary, const std::string& name) {
  if (::renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno == EEXIST) return ErrorFileChangedMeanwhile;
  if (errno != EINVAL) return errno;
  struct stat existing;
  if (::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
    return ErrorFileChangedMeanwhile;
  if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) return errno;
  return 0;
}

// After a failed store, whose error is the one reported: the file cut back to its old length
// where that still works; if it does not, nothing more can be done here.
void TryToCutBack(int fd, std::size_t length) {
  [[maybe_unused]] const bool cut = ::ftruncate(fd, static_cast<off_t>(length)) == 0;
}

// Overwrites the file's contents in place and flushes them. Room for a larger text is reserved
// first, so that a full disk refuses the store before anything changed; the reservation keeps
// the file's length, so that no reader ever sees the room as text (zeros). Any failure after the
// first byte is written puts the old text back.
int OverwriteInPlace(int fd, std::string_view old, std::string_view bytes) {
  if (bytes.size() > old.size() &&
      ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS)
    return errno;
  int error = WriteAllAt(fd, bytes, 0);
  if (error == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) error = errno;
  if (error == 0 && ::fdatasync(fd) != 0) error = errno;
  if (error != 0) {
    (void)WriteAllAt(fd, old, 0);
    TryToCutBack(fd, old.size());
    (void)::fdatasync(fd);
  }
  return error;
}

// Whether the place's name still leads to the file of `status`.
bool StillNamed(const TFilePlace& place, const struct stat& status) {
  struct stat current;
  return ::fstatat(place.folder.Get(), place.name.c_str(), &current, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(current, status);
}

// Whether a store may write the file at all: in a sticky shared folder only a file of the user
// or of the folder's owner (protected_regular).
int MayStoreInto(const TFilePlace& place, const struct stat& status) {
  struct stat folder;
  if (::fstat(place.folder.Get(), &folder) != 0) return errno;
  return platform_linux::MayUseInFolder(folder, status.st_uid) ? 0
                                                               : ErrorFileNotOwnedInSharedFolder;
}

// Opens the regular file at the end of the path with `flags` and locks it in `mode`, walking
// the path again if the file turned into a link meanwhile. A lock is taken on a file, and the
// name may have been given to another file while the lock was awaited: then that file is
// opened and locked, as long as the wait has time. A lock not had in time, or not to be had
// here, is gone without. A missing file gives ENOENT with the place held all the same.
int OpenLocked(const char* path, TLockWait::TMode mode, int flags, TFilePlace& place,
               TFileDescriptor& file, struct stat& status) {
  if (path == nullptr) return EINVAL;
  TLockWait wait(mode);
  for (int walk = 0; walk < MaxWalks; ++walk) {
    place = TFilePlace();
    if (const int error = FindFilePlace(path, place)) return error;
    for (;;) {
      const int error = OpenRegular(place, flags, file, status);
      if (error == Relinked) break;
      if (error != 0) return error;
      if (mode == TLockWait::TMode::Exclusive)
        if (const int refused = MayStoreInto(place, status)) return refused;
      const auto locked =
          wait.Lock(file.Get(), place.folder.Get(), [&] { return StillNamed(place, status); });
      // The name now leads to another file (a store renamed its new text over this one): that
      // one is the file, and the lock to have is its own.
      if (locked == TLockWait::TResult::Replaced ||
          (locked == TLockWait::TResult::Held && !StillNamed(place, status) && wait.HasTime())) {
        file.Reset();
        continue;
      }
      return 0;
    }
  }
  return ELOOP;
}

}  // namespace

int ReadWholeFile(const char* path, std::string& bytes) {
  bytes.clear();
  TFilePlace place;
  TFileDescriptor file;
  struct stat status;
  if (const int error = OpenLocked(path, TLockWait::TMode::Shared, O_RDONLY, place, file, status))
    return error;
  return ReadUnchanged(file.Get(), status, bytes);
}

int PrepareReplace(const char* path, TReplaceTarget& target, std::string& bytes) {
  bytes.clear();
  // Opening for writing asks the system whether this process may write the file: it refuses
  // another user's file and any file on a read-only file system, root included.
  const int error = OpenLocked(path, TLockWait::TMode::Exclusive, O_RDWR, target.place, target.file,
                               target.status);
  // A missing file at a place the walk reached is the file the store creates.
  if (error == ENOENT && target.place.folder.IsOpen()) return 0;
  if (error != 0) return error;
  target.exists = true;
  // Root may write any file; a settings file without a write permission bit is still refused.
  if ((target.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  return ReadUnchanged(target.file.Get(), target.status, bytes);
}

int ReplaceWholeFile(const TReplaceTarget& target, std::string_view old, std::string_view bytes) {
  if (bytes.size() > MaxProfileFileSize) return EFBIG;
  const int folder = target.place.folder.Get();
  const std::string& base = target.place.name;
  RemoveStaleTemporaries(folder, base, old);

  TTemporary temporary;
  temporary.folder = folder;
  const int temporaryError = WriteTemporary(target, base, bytes, temporary);
  if (!target.exists) {
    if (temporaryError != 0) return temporaryError;
    if (const int error = RenameIntoPlace(folder, temporary.name, base)) return error;
    temporary.Release();
    return 0;
  }
  // A program that does not lock may have put another file in its place, or written to this
  // one: that is not the text read, and the store goes round again rather than overwrite what
  // it does not know.
  if (!StillNamed(target.place, target.status) ||
      !UnchangedSinceRead(target.file.Get(), target.status))
    return ErrorFileChangedMeanwhile;
  if (temporaryError == 0 && KeepsIdentity(target, temporary.fd) &&
      ::renameat(folder, temporary.name.c_str(), folder, base.c_str()) == 0) {
    temporary.Release();
    return 0;
  }
  // The folder takes no new file, the rename would change what the file is, or the folder
  // refused the rename (a sticky folder, for one): the file itself takes the new text. Without
  // a temporary copy, the reservation and the old text in memory still keep it whole; a copy
  // that could not be written whole goes first, so that it takes no room from the file.
  if (temporaryError != 0)
    temporary.Discard();
  else
    temporary.MarkForRecovery(old);
  return OverwriteInPlace(target.file.Get(), old, bytes);
}
