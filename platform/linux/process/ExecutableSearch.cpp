#include "platform/linux/process/ExecutableSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/AsciiCase.h"

#include "platform/linux/CurrentDirectory.h"
#include "platform/linux/ServiceErrors.h"
#include "platform/linux/StickyFolder.h"
#include "platform/linux/SymbolicLink.h"
#include "platform/linux/store/FilePlace.h"

namespace platform_linux {

namespace {

std::optional<std::string> OwnExecutableDirectory() {
  std::string path;
  if (ReadLink("/proc/self/exe", path) != 0) return std::nullopt;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  path.resize(slash == 0 ? 1 : slash);
  return path;
}

std::string JoinPath(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

// The system's default program path, for an unset PATH.
std::string DefaultPath() {
  const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
  std::string path(size, '\0');
  if (size == 0 || ::confstr(_CS_PATH, path.data(), size) != size) return "/bin:/usr/bin";
  path.resize(size - 1);
  return path;
}

enum class TExecute { Required, NotRequired };

// What one entry of a directory is to the search: absent (nothing, or a directory), passed over
// (with the reason), or the program, held.
struct TCandidate {
  TFileDescriptor File;
  int PassedOverBecause = 0;
};

TCandidate Examine(const std::string& directory, std::string_view name, TExecute execute) {
  TFilePlace place;
  if (const int error = FindFilePlace(JoinPath(directory, name), place); error != 0)
    return {{}, error == ErrorLinkNotFollowed ? ErrorProgramLinkNotFollowed : 0};
  // Where the walk left the name, a link swapped in since is not followed (O_NOFOLLOW), and a
  // FIFO or device is held without being opened (O_PATH).
  TFileDescriptor file(
      ::openat(place.folder.Get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat status;
  if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0 || S_ISDIR(status.st_mode)) return {};
  if (S_ISLNK(status.st_mode)) return {{}, ErrorProgramLinkNotFollowed};
  if (!S_ISREG(status.st_mode)) return {{}, ErrorProgramNotRegularFile};
  // Both the folder searched and the one holding the file (they differ behind a link) must be
  // such that nobody else could have put the file there, or the file must be the user's or root's.
  struct stat searched, holder;
  if (::stat(directory.c_str(), &searched) != 0 || ::fstat(place.folder.Get(), &holder) != 0 ||
      !MayRunFromFolder(searched, status.st_uid) || !MayRunFromFolder(holder, status.st_uid))
    return {{}, ErrorProgramOfOtherUser};
  if (execute == TExecute::Required &&
      ::faccessat(file.Get(), "", X_OK, AT_EMPTY_PATH | AT_EACCESS) != 0)
    return {{}, ErrorProgramNotExecutable};
  return {std::move(file), 0};
}

// Looks at `names` in `directory` in their order: true once one is found.
bool TakeFirst(const std::string& directory, const std::vector<std::string>& names,
               TExecute execute, TProgramSearch& search) {
  for (const std::string& name : names) {
    TCandidate candidate = Examine(directory, name, execute);
    if (candidate.File.IsOpen()) {
      search.Found = TProgramFile{JoinPath(directory, name), std::move(candidate.File)};
      return true;
    }
    if (candidate.PassedOverBecause != 0 && search.PassedOverBecause == 0) {
      search.PassedOver = JoinPath(directory, name);
      search.PassedOverBecause = candidate.PassedOverBecause;
    }
  }
  return false;
}

// The entries of `directory` named `fileName` up to ASCII case: the exact name first, then the
// others in byte order.
std::vector<std::string> NamesIgnoringCase(const std::string& directory,
                                           const std::string& fileName) {
  std::vector<std::string> names{fileName};
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.c_str()), ::closedir);
  if (!listing) return names;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view entryName(entry->d_name);
    if (entryName != fileName && ascii::EqualFolded(entryName, fileName))
      names.emplace_back(entryName);
  }
  std::sort(names.begin() + 1, names.end());
  return names;
}

}  // namespace

std::vector<std::string> ProgramFolders() {
  std::vector<std::string> directories;
  if (auto own = OwnExecutableDirectory()) directories.push_back(std::move(*own));
  if (std::string current; CurrentDirectory(current) == 0)
    directories.push_back(std::move(current));
  return directories;
}

std::vector<std::string> PathDirectories() {
  std::vector<std::string> directories;
  const char* variable = std::getenv("PATH");
  const std::string path = variable != nullptr ? variable : DefaultPath();
  const std::string_view list(path);
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string_view::npos) end = list.size();
    if (end > start) directories.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return directories;
}

std::vector<std::string> ExecutableSearchDirectories() {
  return ExecutableSearchDirectories(ProgramFolders());
}

std::vector<std::string> ExecutableSearchDirectories(std::vector<std::string> programFolders) {
  std::vector<std::string> directories = std::move(programFolders);
  std::vector<std::string> path = PathDirectories();
  directories.insert(directories.end(), std::make_move_iterator(path.begin()),
                     std::make_move_iterator(path.end()));
  return directories;
}

TProgramSearch FindExecutable(std::string_view name, const std::vector<std::string>& directories) {
  TProgramSearch search;
  if (name.empty()) return search;
  if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
    const std::string directory(slash == 0 ? "/" : name.substr(0, slash));
    TakeFirst(directory, {std::string(name.substr(slash + 1))}, TExecute::Required, search);
    return search;
  }
  for (const std::string& directory : directories)
    if (TakeFirst(directory, {std::string(name)}, TExecute::Required, search)) break;
  return search;
}

TProgramSearch FindWindowsProgram(std::string_view name,
                                  const std::vector<std::string>& directories) {
  TProgramSearch search;
  if (name.empty() || name.find('/') != std::string_view::npos) return search;
  const std::string fileName = std::string(name) + ".exe";
  for (const std::string& directory : directories)
    if (TakeFirst(directory, NamesIgnoringCase(directory, fileName), TExecute::NotRequired, search))
      break;
  return search;
}

}  // namespace platform_linux
