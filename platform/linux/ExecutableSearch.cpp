/*
 * Builds the list of places to look for a program and searches it in order.
 * ExecutableSearchDirectories puts ProgramFolders (the executable's directory from /proc/self/exe,
 * then the current directory) before the PATH entries. FindExecutable and FindWindowsProgram walk
 * such a list and return the first hit. A hit is tested with stat, so a symbolic link counts by
 * its target and a directory never matches.
 */
#include "platform/linux/ExecutableSearch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/AsciiCase.h"

#include "platform/linux/CurrentDirectory.h"
#include "platform/linux/SymbolicLink.h"

namespace platform_linux {

namespace {

std::optional<std::string> OwnExecutableDirectory() {
  std::string path;
  if (ReadLink("/proc/self/exe", path) != 0) return std::nullopt;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  // Cutting at the last slash keeps "/" for a program at the root: "/app" gives "/", and
  // "/opt/x/app" gives "/opt/x".
  path.resize(slash == 0 ? 1 : slash);
  return path;
}

bool IsNonDirectoryEntry(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

std::string JoinPath(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

// The entry of `directory` named `fileName` up to ASCII case that is not a directory, by the
// rule FindWindowsProgram states.
std::optional<std::string> FindIgnoringCase(const std::string& directory,
                                            const std::string& fileName) {
  // The name as given is tried first, so an exact match wins without listing the directory.
  if (std::string exact = JoinPath(directory, fileName); IsNonDirectoryEntry(exact)) return exact;
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.c_str()), ::closedir);
  if (!listing) return std::nullopt;
  std::optional<std::string> first;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view entryName(entry->d_name);
    // Keeps the least matching name in byte order: looking for "Game.exe" among "game.exe" and
    // "GAME.EXE", "GAME.EXE" is kept, because 'G' sorts before 'g'.
    if (!ascii::EqualFolded(entryName, fileName) || (first && *first <= entryName)) continue;
    // A matching name that is a directory is passed over, and a later name can still be taken.
    if (IsNonDirectoryEntry(JoinPath(directory, entryName))) first = entryName;
  }
  if (!first) return std::nullopt;
  return JoinPath(directory, *first);
}

}  // namespace

std::vector<std::string> ProgramFolders() {
  std::vector<std::string> directories;
  // Either place is left out when it cannot be read, so the list holds zero, one or two entries.
  if (auto own = OwnExecutableDirectory()) directories.push_back(std::move(*own));
  if (std::string current; CurrentDirectory(current) == 0)
    directories.push_back(std::move(current));
  return directories;
}

std::vector<std::string> PathDirectories() {
  std::vector<std::string> directories;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return directories;
  const std::string_view list(path);
  std::size_t start = 0;
  // The <= lets the part after the last colon be read: "a::b:" yields "a" and "b", and the empty
  // runs are skipped.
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
  // Duplicates are kept: a current directory that is also on PATH is simply tried twice.
  std::vector<std::string> directories = std::move(programFolders);
  std::vector<std::string> path = PathDirectories();
  directories.insert(directories.end(), std::make_move_iterator(path.begin()),
                     std::make_move_iterator(path.end()));
  return directories;
}

std::optional<std::string> FindExecutable(std::string_view name,
                                          const std::vector<std::string>& directories) {
  if (name.empty()) return std::nullopt;
  // The name is returned without a stat, so a path to a missing file still yields a value.
  if (name.find('/') != std::string_view::npos) return std::string(name);
  for (const std::string& directory : directories) {
    std::string candidate = JoinPath(directory, name);
    if (IsNonDirectoryEntry(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> FindWindowsProgram(std::string_view name,
                                              const std::vector<std::string>& directories) {
  // Unlike FindExecutable, a name holding '/' gives nothing here, and so does an empty one.
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  const std::string fileName = std::string(name) + ".exe";
  for (const std::string& directory : directories)
    if (auto found = FindIgnoringCase(directory, fileName)) return found;
  return std::nullopt;
}

}  // namespace platform_linux
