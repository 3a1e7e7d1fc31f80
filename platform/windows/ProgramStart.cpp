/*
 * Turns a failed program start into a readable message and keeps it per thread.
 * ProgramOfCommandLine takes the program's name from a command line. FailProgramStart either takes
 * a name that has a folder as it stands, or looks for it in the folders ProgramSearchFolders
 * lists, in that order. It then writes one of three messages into lastFailure: a path that is too
 * long, a program that is in none of the folders, or the system's text with the program named in
 * it. The error code is always set to ErrorProgramNotStarted, so callers read the text through
 * LastProgramStartFailure.
 */
#include "platform/windows/ProgramStart.h"

#include <algorithm>

#include "platform/windows/GrowingBuffer.h"
#include "platform/windows/SystemText.h"
#include "platform/windows/WideText.h"

namespace {

// Holds the last message FailProgramStart wrote on this thread; it is overwritten by the next
// failure on the same thread.
thread_local std::string lastFailure;

// A separator or a drive colon anywhere means the caller gave a location, so no search is made.
bool HasFolder(std::wstring_view program) {
  return program.find_first_of(L"\\/:") != std::wstring_view::npos;
}

// Cuts at the last separator: "C:\Emu\run.exe" gives "C:\Emu", and a bare name gives an empty
// string.
std::wstring FolderOf(std::wstring path) {
  const std::size_t end = path.find_last_of(L"\\/");
  path.resize(end == std::wstring::npos ? 0 : end);
  return path;
}

// Folders compare as the file system compares names: without regard to case, a trailing
// separator aside.
std::wstring FolderKey(std::wstring folder) {
  while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  // Trailing separators are stripped only above three characters, so "C:\" keeps its root
  // separator and is not changed into "C:".
  CharUpperBuffW(folder.data(), static_cast<DWORD>(folder.size()));
  return folder;
}

// An empty folder yields the name alone; a folder already ending in either separator gets no
// second one.
std::wstring Joined(std::wstring folder, std::wstring_view name) {
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder.append(name);
}

// A folder of the name counts as no file, and so does a failed query.
bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether `path` is too long to start a program from (MAX_PATH with its terminator), and a file
// is there all the same: asked through the name form that knows no such limit.
bool IsFileBeyondThePathLimit(const std::wstring& path) {
  // Only drive-letter paths of at least MAX_PATH characters qualify; any shorter or empty path
  // gives false before the file system is asked.
  if (path.size() < MAX_PATH || path.size() < 3 || path[1] != L':') return false;
  // The "\\?\" form takes only backslashes, so forward slashes are replaced before the query.
  std::wstring unlimited = L"\\\\?\\" + path;
  std::replace(unlimited.begin(), unlimited.end(), L'/', L'\\');
  return IsFile(unlimited);
}

// GetModuleFileNameW fills the whole buffer when it truncates, so a length equal to the size
// doubles the buffer (260, then 520) and asks again.
std::wstring OwnFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return FolderOf(path);
    }
    path.assign(path.size() * 2, L'\0');
  }
}

// The first call gives the size with its terminator, and the second the length without it. If PATH
// grew between the two calls, the length reaches the size and the value is dropped.
std::wstring PathVariable() {
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"PATH", value.data(), size);
  value.resize(length < size ? length : 0);
  return value;
}

}  // namespace

// A quoted name runs to the closing quote, or to the end if none closes. An unquoted one runs to
// the first blank. `"C:\Emu\run" -x` gives C:\Emu\run.exe, because ".exe" is added where the last
// name part has no dot.
std::wstring ProgramOfCommandLine(std::wstring_view commandLine) {
  std::size_t start = commandLine.find_first_not_of(L" \t");
  if (start == std::wstring_view::npos) return {};
  std::wstring program;
  if (commandLine[start] == L'"') {
    const std::size_t end = commandLine.find(L'"', start + 1);
    program = commandLine.substr(start + 1, end == std::wstring_view::npos ? end : end - start - 1);
  } else {
    const std::size_t end = commandLine.find_first_of(L" \t", start);
    program = commandLine.substr(start, end == std::wstring_view::npos ? end : end - start);
  }
  const std::size_t name = program.find_last_of(L"\\/:");
  if (program.find(L'.', name == std::wstring::npos ? 0 : name + 1) == std::wstring::npos)
    program += L".exe";
  return program;
}

// Folders come in this order: own, current, system, Windows\System, Windows, then the PATH
// entries. Empty ones are skipped, and a repeat under FolderKey keeps only its first place.
std::vector<std::wstring> ProgramSearchFolders() {
  std::vector<std::wstring> candidates;
  candidates.push_back(OwnFolder());
  candidates.push_back(CurrentDirectoryW());
  candidates.push_back(AskWithGrowingBuffer(GetSystemDirectoryW));
  const std::wstring windows = AskWithGrowingBuffer(GetWindowsDirectoryW);
  if (!windows.empty()) candidates.push_back(Joined(windows, L"System"));
  candidates.push_back(windows);
  const std::wstring path = PathVariable();
  // Running to start == size lets a trailing semicolon yield an empty entry, which the filter
  // below drops.
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring folder = path.substr(start, end - start);
    // A quoted entry may hold a semicolon of its own; the quotes are no part of the name.
    folder.erase(std::remove(folder.begin(), folder.end(), L'"'), folder.end());
    candidates.push_back(std::move(folder));
    start = end + 1;
  }

  std::vector<std::wstring> folders, keys;
  for (std::wstring& folder : candidates) {
    if (folder.empty()) continue;
    std::wstring key = FolderKey(folder);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    keys.push_back(std::move(key));
    folders.push_back(std::move(folder));
  }
  return folders;
}

// "%1 is not a valid Win32 application." with name emu.exe becomes "emu.exe is not a valid Win32
// application." A text with no insert becomes "emu.exe: " followed by the text.
std::string SystemTextNaming(DWORD code, std::string_view name) {
  const std::string text = SystemText(code);
  if (text.empty()) return std::string(name) + ": system error " + std::to_string(code);
  std::string named;
  bool inserted = false;
  for (std::size_t at = 0; at < text.size();) {
    // An insert: %1 to %99, with an optional !printf format! after it.
    if (text[at] == '%' && at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9') {
      std::size_t end = at + 2;
      // A second digit makes a two-digit insert number such as %12.
      if (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      if (end < text.size() && text[end] == '!') {
        const std::size_t close = text.find('!', end + 1);
        if (close != std::string::npos) end = close + 1;
      }
      named.append(name);
      inserted = true;
      at = end;
      continue;
    }
    named += text[at++];
  }
  // A sentence without an insert leaves the program out: it goes first.
  return inserted ? named : std::string(name) + ": " + named;
}

// Searches only when the name has no folder; the first folder holding the file wins, even one
// whose joined path is too long to start from.
BOOL FailProgramStart(std::wstring_view program, DWORD code) {
  std::wstring found;
  std::vector<std::wstring> folders;
  if (HasFolder(program)) {
    found = program;
  } else {
    folders = ProgramSearchFolders();
    for (const std::wstring& folder : folders) {
      if (IsFile(Joined(folder, program)) || IsFileBeyondThePathLimit(Joined(folder, program))) {
        found = Joined(folder, program);
        break;
      }
    }
  }
  // The system says "File not found" of a program that is there when its path is too long.
  if (IsFileBeyondThePathLimit(found)) {
    lastFailure = Narrow(found) + ": its path is " + std::to_string(found.size()) +
                  " characters long, and Windows starts programs only from paths shorter than " +
                  std::to_string(MAX_PATH) +
                  " characters; move the emulator's folder to a shorter path";
    SetLastError(ErrorProgramNotStarted);
    return FALSE;
  }
  // The folder list applies only when a search was made and found nothing; otherwise the program's
  // own name or found path is put into the system text.
  if (found.empty() && !folders.empty()) {
    // Nothing to start: say where it was looked for.
    std::string words = SystemText(code);
    if (words.empty()) words = "system error " + std::to_string(code);
    words += ": " + Narrow(program) + " is in none of ";
    for (std::size_t index = 0; index < folders.size(); ++index)
      words += (index == 0 ? "" : "; ") + Narrow(folders[index]);
    lastFailure = std::move(words);
  } else {
    lastFailure = SystemTextNaming(code, Narrow(found.empty() ? std::wstring(program) : found));
  }
  SetLastError(ErrorProgramNotStarted);
  return FALSE;
}

std::string LastProgramStartFailure() {
  return lastFailure;
}
