// The profile services over INI files: every call reads the file afresh and every write
// replaces it whole, so nothing is cached between calls and another program's change is seen
// at once. A file is read in its own encoding (platform/IniTextEncoding.h) and written back in
// it. Running out of memory fails the call with ENOMEM; nothing here lets an exception out.

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Blanks.h"
#include "platform/IniText.h"
#include "platform/IniTextEncoding.h"
#include "platform/linux/LastError.h"
#include "platform/linux/ServiceErrors.h"
#include "platform/linux/Win32ApiLinux.h"
#include "platform/linux/store/FileLock.h"
#include "platform/linux/store/WholeFile.h"

namespace {

using platform_linux::Fail;

DWORD CopyText(std::string_view text, LPSTR buffer, DWORD size) {
  const std::size_t count = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<DWORD>(count);
}

std::string_view WithoutTrailingBlanks(LPCSTR text) {
  return blanks::TrimRight(text == nullptr ? "" : text);
}

DWORD ReadProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                        LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  std::string bytes;
  const int error = lpFileName == nullptr ? EINVAL : ReadWholeFile(lpFileName, bytes);
  if (error != 0) bytes.clear();
  const ini::TFileText file = ini::DecodeFile(std::move(bytes));
  const std::string_view text = file.text;

  if (const auto value = ini::FindValue(text, lpAppName, lpKeyName, file.charset)) {
    SetLastError(ERROR_SUCCESS);
    return CopyText(*value, lpReturnedString, nSize);
  }
  SetLastError(static_cast<DWORD>(error != 0 ? error : ENOENT));
  return CopyText(WithoutTrailingBlanks(lpDefault), lpReturnedString, nSize);
}

// One read, edit and write of the file under its lock. Gives 0 or the error.
int EditProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName) {
  TReplaceTarget target;
  std::string bytes;
  if (const int error = PrepareReplace(lpFileName, target, bytes)) return error;
  const ini::TFileText file = ini::DecodeFile(std::move(bytes));
  const ini::Charset charset = file.charset;

  // A line break in a name or value would put text into the file that reads back as other
  // keys or sections; such a write is refused rather than carried out half.
  if (!ini::IsStorableSectionName(lpAppName, charset) || !ini::IsEncodable(file, lpAppName) ||
      !ini::IsStorableKeyName(lpKeyName, charset) || !ini::IsEncodable(file, lpKeyName) ||
      !ini::IsStorableValue(lpString) || !ini::IsEncodable(file, lpString))
    return EINVAL;

  std::optional<std::string> edited =
      ini::SetValue(file.text, lpAppName, lpKeyName, lpString, charset);
  if (!edited) return 0;
  return ReplaceWholeFile(target, file.Bytes(), ini::EncodeFile(file, std::move(*edited)));
}

// A nap of a random length up to a millisecond, so that writers that met in the file do not
// meet again on their next edit.
void NapBeforeEditingAgain() {
  static std::atomic<unsigned> seed{static_cast<unsigned>(::getpid())};
  const unsigned random = seed.fetch_add(0x9E3779B9u) * 2654435761u;
  const timespec span{0, static_cast<long>(50000 + random % 950000)};
  ::nanosleep(&span, nullptr);
}

BOOL WriteProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName) {
  // A program that does not take the file's lock (or writers that all went on without it, behind
  // a lock someone holds on to) may change the file between the read and the write; the edit is
  // then made again on what it wrote, with a short random nap between, as long as the lock's
  // wait (TLockWait::LockWait) from the first edit lasts, and a few times at least.
  constexpr int LeastEdits = 3;
  const auto start = std::chrono::steady_clock::now();
  int error = 0;
  for (int edit = 0;; ++edit) {
    error = EditProfileString(lpAppName, lpKeyName, lpString, lpFileName);
    if (error != platform_linux::ErrorFileChangedMeanwhile) break;
    if (edit + 1 >= LeastEdits &&
        std::chrono::steady_clock::now() - start >= platform_linux::TLockWait::LockWait)
      break;
    NapBeforeEditingAgain();
  }
  if (error != 0) return Fail(error);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                               LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  if (lpReturnedString == nullptr || nSize == 0) {
    SetLastError(EINVAL);
    return 0;
  }
  // Only one key's value is ever asked for: the lists of names the Windows services give for a
  // missing section or key name are not served, and such a call gets nothing.
  if (lpAppName == nullptr || lpKeyName == nullptr) {
    SetLastError(EINVAL);
    return CopyText("", lpReturnedString, nSize);
  }
  try {
    return ReadProfileString(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, lpFileName);
  } catch (const std::bad_alloc&) {
    SetLastError(ENOMEM);
    return CopyText(WithoutTrailingBlanks(lpDefault), lpReturnedString, nSize);
  }
}

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                LPCSTR lpFileName) {
  // Nothing is cached, so the call that would flush the cache has nothing to do.
  if (lpAppName == nullptr && lpKeyName == nullptr && lpString == nullptr) return TRUE;
  // A missing key name or value, which the Windows services take as a deletion, is refused: a
  // deletion is never asked for, and the file stays as it is.
  if (lpAppName == nullptr || lpKeyName == nullptr || lpString == nullptr || lpFileName == nullptr)
    return Fail(EINVAL);
  try {
    return WriteProfileString(lpAppName, lpKeyName, lpString, lpFileName);
  } catch (const std::bad_alloc&) {
    return Fail(ENOMEM);
  }
}
