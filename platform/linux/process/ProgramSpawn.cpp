#include "platform/linux/process/ProgramSpawn.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/linux/process/ProgramFile.h"

extern char** environ;

namespace platform_linux {

namespace {

bool IsScript(const TFileDescriptor& program) {
  const std::optional<std::string> head = ReadHead(ReadProgramFile(program), 2);
  return head && *head == "#!";
}

// What the child is to exec, and where it leaves the reason of a failure for the parent. It
// lives in the parent's memory, which the child shares until it execs (vfork), so nothing of it
// is kept in registers across the fork.
struct TChildExec {
  int Program;
  int StandardError;
  bool KeepForInterpreter;
  char* const* Argv;
  volatile int Error;
};

// Runs in the child: system calls only.
[[noreturn]] void ExecInChild(volatile TChildExec& exec) {
  const int program = exec.Program;
  if (exec.StandardError >= 0 && ::dup2(exec.StandardError, STDERR_FILENO) < 0) {
    exec.Error = errno;
    ::_exit(127);
  }
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal)
    if (signal != SIGKILL && signal != SIGSTOP) ::sigaction(signal, &defaultAction, nullptr);

  if (program > STDERR_FILENO + 1) ::close_range(STDERR_FILENO + 1, program - 1, 0);
  ::close_range(program + 1, UINT_MAX, 0);
  if (exec.KeepForInterpreter && ::fcntl(program, F_SETFD, 0) != 0) {
    exec.Error = errno;
    ::_exit(127);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::fexecve(program, exec.Argv, environ);
  exec.Error = errno;
  ::_exit(127);
}

}  // namespace

int SpawnProgram(const TFileDescriptor& program, std::vector<std::string>& arguments, pid_t& pid,
                 int standardError) {
  if (!program.IsOpen()) return EBADF;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  volatile TChildExec exec{program.Get(), standardError, IsScript(program), argv.data(), 0};

  // No handler of the launcher's may run in the child while it shares the launcher's memory:
  // this thread blocks every signal until the child has exec'd (the child clears its own mask).
  sigset_t all, saved;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &saved);
  const pid_t child = ::vfork();
  if (child == 0) ExecInChild(exec);
  const int forkError = errno;
  ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);

  if (child < 0) return forkError;
  if (const int failed = exec.Error; failed != 0) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return failed;
  }
  pid = child;
  return 0;
}

}  // namespace platform_linux
