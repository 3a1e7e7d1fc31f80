#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/linux/ServiceErrors.h"
#include "platform/linux/process/ExecutableSearch.h"
#include "platform/linux/process/ProgramStart.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using platform_linux::ErrorProgramNotExecutable;
using platform_linux::ErrorProgramNotRegularFile;
using platform_linux::ExecutableSearchDirectories;
using platform_linux::FindExecutable;
using platform_linux::FindWindowsProgram;
using platform_linux::TProgramSearch;
using testing_support::ScopedCurrentDirectory;
using testing_support::ScopedEnvironmentVariable;
using testing_support::TempDir;

std::string OwnDirectory() {
  return fs::read_symlink("/proc/self/exe").parent_path().string();
}

void WriteFile(const fs::path& path, fs::perms permissions) {
  std::ofstream(path) << "#!/bin/sh\n";
  fs::permissions(path, permissions);
}

TEST(ExecutableSearchDirectories, OwnDirectoryThenCurrentThenPath) {
  TempDir cwd;
  ScopedCurrentDirectory inCwd(cwd.Path());
  const std::string current = fs::current_path().string();
  {
    ScopedEnvironmentVariable path("PATH", "/opt/one::/opt/two:");
    EXPECT_EQ(ExecutableSearchDirectories(),
              (std::vector<std::string>{OwnDirectory(), current, "/opt/one", "/opt/two"}));
  }
  {
    // As the C library's own search: the system's default path.
    ScopedEnvironmentVariable path("PATH", std::nullopt);
    EXPECT_EQ(ExecutableSearchDirectories(),
              (std::vector<std::string>{OwnDirectory(), current, "/bin", "/usr/bin"}));
  }
}

std::optional<std::string> FoundPath(const TProgramSearch& search) {
  if (!search.Found) return std::nullopt;
  return search.Found->Path;
}

class FindExecutableTest : public ::testing::Test {
 protected:
  TempDir first, second, third;
  std::vector<std::string> Directories() const {
    return {first.Path().string(), second.Path().string(), third.Path().string()};
  }
};

TEST_F(FindExecutableTest, TakesTheFirstDirectoryHoldingTheName) {
  WriteFile(second.Path() / "emu", fs::perms::owner_all);
  WriteFile(third.Path() / "emu", fs::perms::owner_all);
  EXPECT_EQ(FoundPath(FindExecutable("emu", Directories())), (second.Path() / "emu").string());
}

// As the system's own program search: a file that may not be run does not stop the search.
TEST_F(FindExecutableTest, PassesOverDirectoriesAndFilesItCannotRun) {
  fs::create_directory(first.Path() / "emu");
  WriteFile(second.Path() / "emu", fs::perms::owner_read | fs::perms::owner_write);
  WriteFile(third.Path() / "emu", fs::perms::owner_all);
  EXPECT_EQ(FoundPath(FindExecutable("emu", Directories())), (third.Path() / "emu").string());

  // Where nothing else is found, the file passed over is named, with the reason.
  fs::remove(third.Path() / "emu");
  const TProgramSearch search = FindExecutable("emu", Directories());
  EXPECT_FALSE(search.Found);
  EXPECT_EQ(search.PassedOver, (second.Path() / "emu").string());
  EXPECT_EQ(search.PassedOverBecause, ErrorProgramNotExecutable);
}

TEST_F(FindExecutableTest, ANameWithASlashIsAPathAsItStands) {
  WriteFile(first.Path() / "emu", fs::perms::owner_all);
  ScopedCurrentDirectory inFirst(first.Path());
  EXPECT_EQ(FoundPath(FindExecutable("./emu", {second.Path().string()})), "./emu");
  EXPECT_FALSE(FindExecutable("/nowhere/emu", Directories()).Found);
}

TEST_F(FindExecutableTest, NothingForAMissingOrEmptyName) {
  WriteFile(first.Path() / "emu.exe", fs::perms::owner_all);
  EXPECT_FALSE(FindExecutable("emu", Directories()).Found);
  EXPECT_FALSE(FindExecutable("", Directories()).Found);
  EXPECT_EQ(FindExecutable("emu", Directories()).PassedOverBecause, 0);
}

// The file found is held: what is started is what was checked, whatever the name leads to later.
TEST_F(FindExecutableTest, TheFileFoundIsHeldNotItsName) {
  WriteFile(first.Path() / "emu", fs::perms::owner_all);
  TProgramSearch search = FindExecutable("emu", Directories());
  ASSERT_TRUE(search.Found);
  struct stat found, held;
  ASSERT_EQ(::stat((first.Path() / "emu").c_str(), &found), 0);
  fs::rename(first.Path() / "emu", first.Path() / "emu.old");
  WriteFile(first.Path() / "emu", fs::perms::owner_all);
  ASSERT_EQ(::fstat(search.Found->File.Get(), &held), 0);
  EXPECT_EQ(held.st_ino, found.st_ino);
}

// Anything but a regular file under a program's name is passed over without being opened: a
// device may act on being opened, and a FIFO would wait for a writer. The search is watched
// with inotify, which sees every open of the watched files.
TEST(ProgramSearchOpensNothingElse, DevicesAndFifosUnderTheNamesAreNeverOpened) {
  TempDir games, elsewhere;
  const fs::path fifo = elsewhere.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0700), 0);
  std::vector<fs::path> watched{fifo};
  if (::geteuid() == 0) {
    // A device of our own, the null device's numbers, so that no other program's opens count.
    const fs::path device = elsewhere.Path() / "null";
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0777, ::makedev(1, 3)), 0);
    watched.push_back(device);
  }
  for (const fs::path& target : watched) {
    SCOPED_TRACE(target.string());
    fs::remove(games.Path() / "corvanta");
    fs::remove(games.Path() / "corvanta.exe");
    fs::create_symlink(target, games.Path() / "corvanta");
    fs::create_symlink(target, games.Path() / "corvanta.exe");

    const int notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(notify, 0);
    ASSERT_GE(::inotify_add_watch(notify, target.c_str(), IN_OPEN), 0);
    const TProgramSearch native = FindExecutable("corvanta", {games.Path().string()});
    const TProgramSearch windows = FindWindowsProgram("corvanta", {games.Path().string()});
    {
      // A whole Play's plan, which reads what a Windows program's header says of it.
      ScopedCurrentDirectory inGames(games.Path());
      ScopedEnvironmentVariable path("PATH", elsewhere.Path().string());
      EXPECT_FALSE(platform_linux::PlanProgramStart({"corvanta", "SDI"}));
    }
    char events[4096];
    EXPECT_LT(::read(notify, events, sizeof events), 0) << "the search opened it";
    ::close(notify);

    EXPECT_FALSE(native.Found);
    EXPECT_FALSE(windows.Found);
    EXPECT_EQ(native.PassedOverBecause, ErrorProgramNotRegularFile);
    EXPECT_EQ(windows.PassedOverBecause, ErrorProgramNotRegularFile);
  }
}

}  // namespace
