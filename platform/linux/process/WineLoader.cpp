/*
 * Finds the user's `wine` command and prefix, checks a path for characters Windows names cannot
 * hold, and judges from the files themselves whether the installed Wine can run 32-bit programs.
 * ReadLoaderHead sorts a file by its ELF class and keeps the text of anything else.
 * WineRuns32BitPrograms follows the command through realpath and, for a 64-bit `wine64`, looks at
 * the `wine` beside it; for a script, at every absolute path ending in "/wine" that LoadersNamedIn
 * finds in it. A shape it does not know answers yes.
 */
#include "platform/linux/process/WineLoader.h"

#include <elf.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/linux/process/ExecutableSearch.h"
#include "platform/linux/process/ProgramFile.h"

namespace platform_linux {

namespace {

// A distribution's wrapper script is a page or two; the loaders it names stand near its top.
constexpr std::size_t ScriptReadLimit = 64 * 1024;

enum class TFileKind { Elf32, Elf64, Other, Unreadable };

struct TFileHead {
  TFileKind Kind = TFileKind::Unreadable;
  std::string Text;  // the beginning of a file that is not ELF
};

// A file that cannot be opened or read gives the default, Unreadable; anything ElfClass does not
// class as 32- or 64-bit is Other.
TFileHead ReadLoaderHead(const std::string& path, std::size_t limit) {
  std::optional<std::string> head = ReadHead(OpenProgramFile(path), limit);
  if (!head) return {};
  switch (ElfClass(*head)) {
    case ELFCLASS32:
      return {TFileKind::Elf32, {}};
    case ELFCLASS64:
      return {TFileKind::Elf64, {}};
  }
  return {TFileKind::Other, std::move(*head)};
}

// EI_NIDENT bytes hold the class; a missing or unreadable file is not 32-bit.
bool Is32BitProgram(const std::string& path) {
  return ReadLoaderHead(path, EI_NIDENT).Kind == TFileKind::Elf32;
}

// Keeps the trailing slash: "/usr/bin/wine64" gives "/usr/bin/", and BaseName gives "wine64". With
// no slash, rfind's npos + 1 wraps to 0.
std::string Directory(const std::string& path) {
  return path.substr(0, path.rfind('/') + 1);
}

std::string BaseName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// The absolute paths ending in "/wine" that a script names: its 32-bit loader among them.
std::vector<std::string> LoadersNamedIn(std::string_view script) {
  // A word is a run of letters, digits and "/._+-", so in exec "/opt/w/bin/wine" "$@" the quotes
  // end the word "/opt/w/bin/wine"; "/opt/w/bin/wine64" is not kept.
  const auto isPathCharacter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("/._+-", c) != nullptr;
  };
  std::vector<std::string> loaders;
  std::size_t at = 0;
  while (at < script.size()) {
    if (!isPathCharacter(script[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < script.size() && isPathCharacter(script[end])) ++end;
    const std::string_view word = script.substr(at, end - at);
    if (word.starts_with('/') && word.ends_with("/wine")) loaders.emplace_back(word);
    at = end;
  }
  return loaders;
}

}  // namespace

TProgramSearch FindWine() {
  return FindExecutable("wine", PathDirectories());
}

// An empty WINEPREFIX or HOME counts as unset; with no home from either source the result is
// "/.wine".
std::string WinePrefix() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0')
    return prefix;
  const char* home = std::getenv("HOME");
  std::string folder = home != nullptr && *home != '\0' ? home : "";
  if (folder.empty())
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
      folder = user->pw_dir;
  return folder + "/.wine";
}

std::optional<TNameForbiddenInWindows> NameWineCannotOpen(const std::string& path) {
  // Windows keeps ':' for drives and '/' separates here; these remain.
  constexpr std::string_view Forbidden = "|\"?*<>\\";
  // Splits at each '/' and gives the first component holding any listed character, with the first
  // such character in it.
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view component(path.data() + start, end - start);
    if (const std::size_t at = component.find_first_of(Forbidden); at != std::string_view::npos)
      return TNameForbiddenInWindows{std::string(component), component[at]};
    start = end + 1;
  }
  return std::nullopt;
}

bool WineRuns32BitPrograms(const std::string& wine) {
  const std::unique_ptr<char, void (*)(void*)> resolved(::realpath(wine.c_str(), nullptr),
                                                        std::free);
  // A command that does not resolve is answered yes, so the start reports its own failure.
  if (!resolved) return true;
  const std::string loader = resolved.get();
  TFileHead head = ReadLoaderHead(loader, ScriptReadLimit);
  switch (head.Kind) {
    case TFileKind::Elf32:
      return true;
    case TFileKind::Elf64:
      // A 64-bit loader with another name is taken to run both kinds itself.
      return BaseName(loader) != "wine64" || Is32BitProgram(Directory(loader) + "wine");
    case TFileKind::Other: {
      const std::vector<std::string> named = LoadersNamedIn(head.Text);
      // A script naming no loader is answered yes; one naming loaders needs at least one to be
      // 32-bit ELF.
      if (named.empty()) return true;
      for (const std::string& candidate : named)
        if (Is32BitProgram(candidate)) return true;
      return false;
    }
    case TFileKind::Unreadable:
      break;
  }
  return true;
}

}  // namespace platform_linux
