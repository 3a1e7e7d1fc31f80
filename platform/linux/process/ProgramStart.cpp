#include "platform/linux/process/ProgramStart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/LastError.h"
#include "platform/linux/ServiceErrors.h"
#include "platform/linux/process/ExecutableSearch.h"
#include "platform/linux/process/WindowsProgram.h"
#include "platform/linux/process/WineLoader.h"

namespace platform_linux {

namespace {

std::optional<TProgramStart> Refuse(int code, const std::string& program,
                                    const std::string& detail = {}) {
  FailNaming(code, program, detail);
  return std::nullopt;
}

// Wine refuses a prefix it did not make for this user (by the real user id, as Wine checks).
bool PrefixOfOtherUser(const std::string& prefix) {
  struct stat status;
  return ::stat(prefix.c_str(), &status) == 0 && status.st_uid != ::getuid();
}

std::optional<TProgramStart> PlanWindowsStart(TProgramFile program,
                                              std::vector<std::string> arguments) {
  const auto facts = ReadWindowsProgram(ReadProgramFile(program.File));
  if (!facts) return Refuse(ErrorNotWindowsProgram, program.Path);
  if (!facts->Whole)
    return Refuse(ErrorWindowsProgramCut, program.Path, std::to_string(facts->FileSize));
  if (facts->Machine == TWindowsMachine::Other)
    return Refuse(ErrorWindowsProgramForOtherMachine, program.Path,
                  WindowsMachineName(facts->MachineCode));
  if (const auto forbidden = NameWineCannotOpen(program.Path))
    return Refuse(ErrorPathNotForWine, program.Path,
                  "the name \"" + forbidden->Component + "\" holds '" + forbidden->Character +
                      "', which Windows does not allow in names; rename it");
  TProgramSearch wine = FindWine();
  if (!wine.Found) return Refuse(ErrorWineMissing, program.Path);
  if (facts->Machine == TWindowsMachine::X86 && !WineRuns32BitPrograms(wine.Found->Path))
    return Refuse(ErrorWine32Missing, program.Path);
  if (const std::string prefix = WinePrefix(); PrefixOfOtherUser(prefix))
    return Refuse(ErrorWinePrefixOfOtherUser, program.Path, prefix);

  // Wine takes its own options only before the program; a full path never reads as one.
  arguments.front() = program.Path;
  arguments.insert(arguments.begin(), "wine");
  return TProgramStart{std::move(*wine.Found), std::move(arguments), program.Path};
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
  TProgramSearch native = FindExecutable(arguments.front(), ExecutableSearchDirectories(folders));
  if (native.Found) return TProgramStart{std::move(*native.Found), std::move(arguments), {}};
  TProgramSearch windows = FindWindowsProgram(arguments.front(), folders);
  if (windows.Found) return PlanWindowsStart(std::move(*windows.Found), std::move(arguments));
  for (const TProgramSearch* search : {&native, &windows})
    if (search->PassedOverBecause != 0)
      return Refuse(search->PassedOverBecause, search->PassedOver);
  Fail(ENOENT);
  return std::nullopt;
}

}  // namespace platform_linux
