#pragma once

// The launcher names the API functions that take and give 8-bit texts. On Windows those are the
// ANSI functions, which pass every path through the system's code page: a folder name the code
// page cannot hold becomes "?" or, worse, a look-alike that names another folder. So here each
// of them is served by the wide function, with paths in UTF-8 (the program's own text) on both
// sides. What is not a path keeps the ANSI function's meaning: the section, key and value texts
// of the profile functions are in the system's code page, exactly as before, so a settings file
// reads and writes as it always did.
//
// Only win32api.h includes this, after <windows.h>, so that the launcher's calls take these.

#include <windows.h>

// GetCurrentDirectoryA with the directory in UTF-8: the same results in UTF-8 bytes (the length
// without the terminator; for a buffer too small, the size needed, terminator included).
DWORD GetCurrentDirectoryUtf8(DWORD nBufferLength, LPSTR lpBuffer);

// GetPrivateProfileStringA and WritePrivateProfileStringA with the file's path in UTF-8. A path
// longer than the system takes is refused with ERROR_FILENAME_EXCED_RANGE rather than cut.
DWORD GetPrivateProfileStringUtf8Path(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                      LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
BOOL WritePrivateProfileStringUtf8Path(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                       LPCSTR lpFileName);

// CreateProcessA with every text in UTF-8 (the command line of an emulator is plain ASCII, the
// same text either way). A failure is reported with ErrorProgramNotStarted, whose words
// (SystemErrorMessage) name the program and, where none was found, the folders searched.
BOOL CreateProcessUtf8(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                       LPSECURITY_ATTRIBUTES lpProcessAttributes,
                       LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                       DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
                       LPSTARTUPINFOA lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation);

#define GetCurrentDirectoryA GetCurrentDirectoryUtf8
#define GetPrivateProfileStringA GetPrivateProfileStringUtf8Path
#define WritePrivateProfileStringA WritePrivateProfileStringUtf8Path
#define CreateProcessA CreateProcessUtf8
