#include "platform/windows/WideApi.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/windows/GrowingBuffer.h"
#include "platform/windows/ProgramStart.h"
#include "platform/windows/WideText.h"

// This file defines the functions the names stand for; the ANSI names mean the system's here.
#undef GetCurrentDirectoryA
#undef GetPrivateProfileStringA
#undef WritePrivateProfileStringA
#undef CreateProcessA

namespace {

// A text the ANSI function would have taken in the system's code page, or none for a null
// pointer (which the profile functions give a meaning of its own).
std::optional<std::wstring> FromAnsi(LPCSTR text) {
  if (text == nullptr) return std::nullopt;
  return WidenFrom(CP_ACP, text);
}

std::optional<std::wstring> FromUtf8(LPCSTR text) {
  if (text == nullptr) return std::nullopt;
  return Widen(text);
}

const wchar_t* Pointer(const std::optional<std::wstring>& text) {
  return text ? text->c_str() : nullptr;
}

// The system's paths hold at most MAX_PATH - 1 characters. A longer one is refused here, where
// the whole of it is known, rather than left to a service that might take a part of it.
bool FitsThePathLimit(const std::optional<std::wstring>& path) {
  if (path && path->size() < MAX_PATH) return true;
  SetLastError(path ? ERROR_FILENAME_EXCED_RANGE : ERROR_INVALID_PARAMETER);
  return false;
}

// Copies `text` into a caller's buffer of `size` bytes as the ANSI functions do: cut to fit,
// never within a double-byte character, always terminated. Gives the bytes copied.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  std::size_t length = 0;
  while (length < text.size()) {
    const std::size_t step =
        IsDBCSLeadByte(static_cast<BYTE>(text[length])) && length + 1 < text.size() ? 2 : 1;
    if (length + step > size - 1) break;
    length += step;
  }
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<DWORD>(length);
}

}  // namespace

DWORD GetCurrentDirectoryUtf8(DWORD nBufferLength, LPSTR lpBuffer) {
  const std::wstring wide = CurrentDirectoryW();
  if (wide.empty()) return 0;
  const std::string utf8 = Narrow(wide);
  if (lpBuffer == nullptr || utf8.size() + 1 > nBufferLength)
    return static_cast<DWORD>(utf8.size() + 1);
  std::memcpy(lpBuffer, utf8.c_str(), utf8.size() + 1);
  return static_cast<DWORD>(utf8.size());
}

DWORD GetPrivateProfileStringUtf8Path(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                      LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  const std::optional<std::wstring> path = FromUtf8(lpFileName);
  const std::optional<std::wstring> fallback = FromAnsi(lpDefault);
  if (!FitsThePathLimit(path))
    return CopyOut(NarrowTo(CP_ACP, fallback.value_or(L"")), lpReturnedString, nSize);
  const std::optional<std::wstring> section = FromAnsi(lpAppName);
  const std::optional<std::wstring> key = FromAnsi(lpKeyName);
  // A character of the file takes one wide unit and at most two bytes of the code page, so a
  // wide buffer of the caller's size holds all that can be given back.
  std::wstring value(nSize > 0 ? nSize : 1, L'\0');
  const DWORD length = GetPrivateProfileStringW(Pointer(section), Pointer(key), Pointer(fallback),
                                                value.data(), nSize, path->c_str());
  value.resize(length);
  return CopyOut(NarrowTo(CP_ACP, value), lpReturnedString, nSize);
}

BOOL WritePrivateProfileStringUtf8Path(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                       LPCSTR lpFileName) {
  const std::optional<std::wstring> path = FromUtf8(lpFileName);
  if (!FitsThePathLimit(path)) return FALSE;
  return WritePrivateProfileStringW(Pointer(FromAnsi(lpAppName)), Pointer(FromAnsi(lpKeyName)),
                                    Pointer(FromAnsi(lpString)), path->c_str());
}

BOOL CreateProcessUtf8(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                       LPSECURITY_ATTRIBUTES lpProcessAttributes,
                       LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                       DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
                       LPSTARTUPINFOA lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation) {
  const std::optional<std::wstring> application = FromUtf8(lpApplicationName);
  // The system may write into the command line while it reads it: a copy of our own.
  std::optional<std::wstring> commandLine = FromUtf8(lpCommandLine);
  const std::optional<std::wstring> directory = FromUtf8(lpCurrentDirectory);
  const std::wstring program =
      application ? *application : ProgramOfCommandLine(commandLine.value_or(L""));

  STARTUPINFOW startup{};
  std::optional<std::wstring> desktop, title;
  if (lpStartupInfo != nullptr) {
    desktop = FromUtf8(lpStartupInfo->lpDesktop);
    title = FromUtf8(lpStartupInfo->lpTitle);
    startup.dwX = lpStartupInfo->dwX;
    startup.dwY = lpStartupInfo->dwY;
    startup.dwXSize = lpStartupInfo->dwXSize;
    startup.dwYSize = lpStartupInfo->dwYSize;
    startup.dwXCountChars = lpStartupInfo->dwXCountChars;
    startup.dwYCountChars = lpStartupInfo->dwYCountChars;
    startup.dwFillAttribute = lpStartupInfo->dwFillAttribute;
    startup.dwFlags = lpStartupInfo->dwFlags;
    startup.wShowWindow = lpStartupInfo->wShowWindow;
    startup.hStdInput = lpStartupInfo->hStdInput;
    startup.hStdOutput = lpStartupInfo->hStdOutput;
    startup.hStdError = lpStartupInfo->hStdError;
  }
  startup.cb = sizeof startup;
  startup.lpDesktop = desktop ? desktop->data() : nullptr;
  startup.lpTitle = title ? title->data() : nullptr;

  if (CreateProcessW(Pointer(application), commandLine ? commandLine->data() : nullptr,
                     lpProcessAttributes, lpThreadAttributes, bInheritHandles, dwCreationFlags,
                     lpEnvironment, Pointer(directory), &startup, lpProcessInformation))
    return TRUE;
  return FailProgramStart(program, GetLastError());
}
