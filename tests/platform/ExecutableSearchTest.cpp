/*
 * Tests the Linux executable search: which directories are searched, in what order, and which
 * entry is taken for a name. ExecutableSearchDirectories should list the test binary's own
 * directory, then the current directory, then each non-empty PATH entry. FindExecutable walks a
 * given list in order and returns the first match as a path string, or nothing. Temporary
 * directories and scoped current directory and environment keep cases apart.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/linux/ExecutableSearch.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using platform_linux::ExecutableSearchDirectories;
using platform_linux::FindExecutable;
using testing_support::ScopedCurrentDirectory;
using testing_support::ScopedEnvironmentVariable;
using testing_support::TempDir;

// The running test binary's directory, read from the /proc link, which the search is expected to
// list first.
std::string OwnDirectory() {
  return fs::read_symlink("/proc/self/exe").parent_path().string();
}

// Writes a one-line script, then sets its permission bits, so a test can make a file that exists
// but cannot be run.
void WriteFile(const fs::path& path, fs::perms permissions) {
  std::ofstream(path) << "#!/bin/sh\n";
  fs::permissions(path, permissions);
}

TEST(ExecutableSearchDirectories, OwnDirectoryThenCurrentThenPath) {
  TempDir cwd;
  ScopedCurrentDirectory inCwd(cwd.Path());
  const std::string current = fs::current_path().string();
  {
    // The empty entries, in the middle and at the end, are expected to be dropped rather than
    // listed.
    ScopedEnvironmentVariable path("PATH", "/opt/one::/opt/two:");
    EXPECT_EQ(ExecutableSearchDirectories(),
              (std::vector<std::string>{OwnDirectory(), current, "/opt/one", "/opt/two"}));
  }
  {
    ScopedEnvironmentVariable path("PATH", std::nullopt);
    EXPECT_EQ(ExecutableSearchDirectories(), (std::vector<std::string>{OwnDirectory(), current}));
  }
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
  EXPECT_EQ(FindExecutable("emu", Directories()), (second.Path() / "emu").string());
}

// The directory named emu in first is skipped, yet second's file without execute permission is
// still returned ahead of third's runnable one.
TEST_F(FindExecutableTest, PassesOverDirectoriesButNotFilesItCannotRun) {
  fs::create_directory(first.Path() / "emu");
  WriteFile(second.Path() / "emu", fs::perms::owner_read | fs::perms::owner_write);
  WriteFile(third.Path() / "emu", fs::perms::owner_all);
  EXPECT_EQ(FindExecutable("emu", Directories()), (second.Path() / "emu").string());
}

TEST_F(FindExecutableTest, ANameWithASlashIsAPathAsItStands) {
  WriteFile(first.Path() / "emu", fs::perms::owner_all);
  EXPECT_EQ(FindExecutable("./emu", Directories()), "./emu");
  EXPECT_EQ(FindExecutable("/nowhere/emu", Directories()), "/nowhere/emu");
}

// Only an exact name matches: emu.exe is not found for emu.
TEST_F(FindExecutableTest, NothingForAMissingOrEmptyName) {
  WriteFile(first.Path() / "emu.exe", fs::perms::owner_all);
  EXPECT_EQ(FindExecutable("emu", Directories()), std::nullopt);
  EXPECT_EQ(FindExecutable("", Directories()), std::nullopt);
}

}  // namespace
