// Process creation and wait over vfork, fexecve and waitpid, for what the launcher asks of them:
// start a program named by the first word of a command line, with the caller's environment and
// current directory, and wait for its end. Where that program is a Windows one, it runs through
// the user's Wine (PlanProgramStart); the wait is the same.
//
// Only that call shape is served. An application name, inherited handles, creation flags, an
// environment block, a current directory or start-up flags would each ask for something this
// layer does not do; such a call starts nothing and reports EINVAL rather than quietly doing
// something else. The start-up record is otherwise not read: the child gets the defaults.
//
// The last-error value holds an errno value on failure.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "platform/linux/LastError.h"
#include "platform/linux/ServiceErrors.h"
#include "platform/linux/Win32ApiLinux.h"
#include "platform/linux/process/ChildProcesses.h"
#include "platform/linux/process/ChildWait.h"
#include "platform/linux/process/CommandLineArgs.h"
#include "platform/linux/process/ProgramInterpreter.h"
#include "platform/linux/process/ProgramSpawn.h"
#include "platform/linux/process/ProgramStart.h"
#include "platform/linux/process/StandardDescriptors.h"

namespace {

using namespace platform_linux;

bool IsSupportedCall(LPCSTR applicationName, LPSTR commandLine, BOOL inheritHandles,
                     DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                     const STARTUPINFOA* startupInfo, const PROCESS_INFORMATION* processInfo) {
  return applicationName == nullptr && commandLine != nullptr && inheritHandles == FALSE &&
         creationFlags == 0 && environment == nullptr && currentDirectory == nullptr &&
         startupInfo != nullptr && startupInfo->dwFlags == 0 && processInfo != nullptr;
}

bool Exists(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0;
}

// Wine that ends at once, unsuccessfully, after a line of its own on its standard error did not
// start the Windows program: the wait fails with Wine's reason, so that the start is not taken
// for a game that was played. A game that ends badly later is no failed start.
constexpr auto WineFailsWithin = std::chrono::seconds(5);

bool WineFailedAtOnce(const TChildProcess& child, int status) {
  if (!child.WineRelay || (WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
      std::chrono::steady_clock::now() - child.WineRelay->StartedAt() > WineFailsWithin)
    return false;
  const std::optional<std::string> line = child.WineRelay->WineLine();
  if (!line) return false;
  FailNaming(ErrorWineFailed, child.WindowsProgram, *line);
  return true;
}

}  // namespace

BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                    LPSECURITY_ATTRIBUTES /*lpProcessAttributes*/,
                    LPSECURITY_ATTRIBUTES /*lpThreadAttributes*/, BOOL bInheritHandles,
                    DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
                    LPSTARTUPINFOA lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation) {
  ReapOrphans();
  if (!IsSupportedCall(lpApplicationName, lpCommandLine, bInheritHandles, dwCreationFlags,
                       lpEnvironment, lpCurrentDirectory, lpStartupInfo, lpProcessInformation))
    return Fail(EINVAL);

  // Before anything is opened, so that no descriptor of the search takes a missing one's place.
  OpenMissingStandardDescriptors();
  auto start = PlanProgramStart(SplitCommandLine(lpCommandLine));
  if (!start) return FALSE;

  // Wine's reasons for a start it cannot make go to its standard error: relayed, and kept.
  std::shared_ptr<TWineErrorRelay> wineRelay =
      start->WindowsProgram.empty() ? nullptr : TWineErrorRelay::Start();
  pid_t pid = 0;
  const int error = SpawnProgram(start->Program.File, start->Arguments, pid,
                                 wineRelay ? wineRelay->WriteEnd() : -1);
  if (wineRelay) wineRelay->LetGoOfWriteEnd();
  if (error != 0) {
    // The program is there, so a missing file is the interpreter it names: say which.
    if (error == ENOENT)
      if (const auto interpreter = ProgramInterpreter(start->Program.File);
          interpreter && !Exists(*interpreter))
        return FailForMissingInterpreter(*interpreter);
    return Fail(error);
  }

  const TChildHandles handles =
      RegisterChild(pid, std::move(start->WindowsProgram), std::move(wineRelay));
  lpProcessInformation->hProcess = handles.Process;
  lpProcessInformation->hThread = handles.Thread;
  lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
  lpProcessInformation->dwThreadId = static_cast<DWORD>(pid);  // a process's first thread id
  return TRUE;
}

// Waits without a time limit (INFINITE) or only looks (0); other time-outs are not served and
// fail with EINVAL. Once the child has ended it is reaped here; a signal arriving during the
// wait does not end it early. A wait without a time limit attends to the thread's companion
// meanwhile (the window system: repaints, liveness checks), never to its input. A start through
// Wine that Wine could not make (it ended at once, saying why) fails the wait with Wine's reason.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  const auto child = FindChild(hHandle);
  if (!child) {
    SetLastError(EBADF);
    return WAIT_FAILED;
  }
  if (dwMilliseconds != INFINITE && dwMilliseconds != 0) {
    SetLastError(EINVAL);
    return WAIT_FAILED;
  }
  if (IsReaped(*child)) return WAIT_OBJECT_0;

  if (dwMilliseconds == INFINITE) WaitWithCompanion(child->Pid);
  const int options = dwMilliseconds == 0 ? WNOHANG : 0;
  int status = 0;
  pid_t result;
  do {
    result = waitpid(child->Pid, &status, options);
  } while (result == -1 && errno == EINTR);

  if (result == 0) return WAIT_TIMEOUT;
  // ECHILD: someone else reaped it (SIGCHLD ignored, for one), so it has ended all the same.
  if (result == child->Pid || errno == ECHILD) {
    MarkReaped(*child);
    if (result == child->Pid && WineFailedAtOnce(*child, status)) return WAIT_FAILED;
    return WAIT_OBJECT_0;
  }
  SetLastError(static_cast<DWORD>(errno));
  return WAIT_FAILED;
}

BOOL CloseHandle(HANDLE hObject) {
  if (!ReleaseHandle(hObject)) return Fail(EBADF);
  return TRUE;
}
