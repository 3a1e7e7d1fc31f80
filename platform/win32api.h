#pragma once

// The Windows API subset the launcher uses: profile strings, the current directory, process
// creation and wait. On Windows these are kernel32's own, the path-bearing ones through their wide
// forms (platform/windows/WideApi.h); elsewhere the project supplies them with the same names,
// signatures and the behaviour the launcher relies on.
#if defined(_WIN32)
#include <windows.h>
// Paths pass through the wide functions, in UTF-8 on this side.
#include "platform/windows/WideApi.h"
// The wait for the emulator attends to the window's repaints and the system's checks.
#include "platform/windows/GameWait.h"
// The separator between the directories of the paths GetCurrentDirectoryA reports.
inline constexpr char PlatformPathSeparator = '\\';
// The longest path the system's file services take, terminator included, in UTF-8 bytes (a
// UTF-16 unit takes at most three), and the error code of a longer one. The services refuse a
// path of more than MAX_PATH - 1 characters themselves, whatever its bytes.
inline constexpr DWORD PlatformPathLimit = 3 * MAX_PATH;
inline constexpr DWORD PlatformPathTooLong = ERROR_FILENAME_EXCED_RANGE;
#else
#include "platform/linux/Win32ApiLinux.h"
inline constexpr char PlatformPathSeparator = '/';
inline constexpr DWORD PlatformPathLimit = PosixPathLimit;
inline constexpr DWORD PlatformPathTooLong = PosixPathTooLong;
#endif
