#include "platform/linux/ProgramStart.h"

#include <cerrno>

#include "platform/linux/ExecutableSearch.h"
#include "platform/linux/LastError.h"
#include "platform/linux/ServiceErrors.h"
#include "platform/linux/WindowsProgram.h"
#include "platform/linux/WineLoader.h"

namespace platform_linux {

namespace {

std::optional<TProgramStart> Refuse(int code, const std::string& program) {
  FailNaming(code, program);
  return std::nullopt;
}

std::optional<TProgramStart> PlanWindowsStart(const std::string& program,
                                              std::vector<std::string> arguments) {
  const auto machine = WindowsProgramMachine(program);
  if (!machine) return Refuse(ErrorNotWindowsProgram, program);
  const auto wine = FindWine();
  if (!wine) return Refuse(ErrorWineMissing, program);
  if (*machine == TWindowsMachine::X86 && !WineRuns32BitPrograms(*wine))
    return Refuse(ErrorWine32Missing, program);

  // Wine takes its own options only before the program; a full path never reads as one.
  arguments.front() = program;
  arguments.insert(arguments.begin(), "wine");
  return TProgramStart{*wine, std::move(arguments)};
}

}  // namespace

std::optional<TProgramStart> PlanProgramStart(std::vector<std::string> arguments) {
  if (arguments.empty()) {
    Fail(ENOENT);
    return std::nullopt;
  }
  // The program's argv[0] is the name as written; the file run is the one the search found.
  // Both searches look in the same folders, read once.
  const std::vector<std::string> folders = ProgramFolders();
  if (auto program = FindExecutable(arguments.front(), ExecutableSearchDirectories(folders)))
    return TProgramStart{std::move(*program), std::move(arguments)};
  if (auto windows = FindWindowsProgram(arguments.front(), folders))
    return PlanWindowsStart(*windows, std::move(arguments));
  Fail(ENOENT);
  return std::nullopt;
}

}  // namespace platform_linux
