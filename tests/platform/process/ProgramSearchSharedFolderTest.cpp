// Play's program search in a folder other users may write: a sticky folder like /tmp, and a
// group's shared games folder. Another user's files and links there are passed over as if absent;
// the player's own emulator beside them still plays. Runs as root; the player (a user, or root)
// and the other user act in children that took their ids.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SystemError.h"
#include "platform/linux/ServiceErrors.h"
#include "platform/linux/process/ProgramStart.h"
#include "platform/win32api.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace platform_linux;
using testing_support::TUserIds;

constexpr uid_t FolderOwnerUid = 1000;
constexpr gid_t GamesGroup = 4000;
const TUserIds Player{2000, 2000, {GamesGroup}};
const TUserIds Root{0, 0, {}};
const TUserIds Attacker{3000, 3000, {GamesGroup}};

// The head of a 64-bit Windows program, which is all the start's checks read.
std::string WindowsProgram() {
  std::string bytes(0x80, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  bytes[0x3C] = 0x40;
  bytes.replace(0x40, 4, std::string("PE\0\0", 4));
  bytes[0x44] = 0x64;
  bytes[0x45] = static_cast<char>(0x86);
  return bytes;
}

void Give(const fs::path& path, uid_t owner, mode_t mode) {
  ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0) << path << std::strerror(errno);
  if (!fs::is_symlink(path)) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << std::strerror(errno);
  }
}

void Put(const fs::path& path, const std::string& bytes, uid_t owner, mode_t mode) {
  testing_support::WriteFile(path, bytes);
  Give(path, owner, mode);
}

void PutLink(const fs::path& target, const fs::path& link, uid_t owner) {
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << std::strerror(errno);
  Give(link, owner, 0);
}

// What the player's Play would start, small enough for a child's exit code.
enum Outcome {
  PlaysOwnProgram = 1,     // the player's `corvanta`
  PlaysOwnWindowsProgram,  // Wine with the player's corvanta.exe, whatever its case
  PlaysAttackers,
  RefusedNamingAttackers,  // nothing started; the message names the other user's file
  OtherOutcome,
};

struct TFolderKind {
  const char* Name;
  uid_t Owner;
  mode_t Mode;
};
const TFolderKind FolderKinds[] = {
    {"sticky, writable by all", 0, 01777},
    {"writable by the games group", FolderOwnerUid, 02775},
};

struct TCase {
  const char* What;
  // Each puts its files into the games folder, given the player's id and a private folder of
  // the attacker's.
  void (*Lay)(const fs::path& games, const fs::path& attackersOwn, uid_t player);
  Outcome Expected;
  int Reason;  // for a refusal: why the attacker's file was passed over
};

const TCase Cases[] = {
    {"another user's corvanta",
     [](const fs::path& games, const fs::path&, uid_t) {
       Put(games / "corvanta", "#!/bin/sh\n", Attacker.uid, 0755);
     },
     RefusedNamingAttackers, ErrorProgramOfOtherUser},
    {"another user's corvanta before the player's corvanta.exe",
     [](const fs::path& games, const fs::path&, uid_t player) {
       Put(games / "corvanta", "#!/bin/sh\n", Attacker.uid, 0755);
       Put(games / "corvanta.exe", WindowsProgram(), player, 0644);
     },
     PlaysOwnWindowsProgram, 0},
    {"another user's CORVANTA.EXE beside the player's Corvanta.exe",
     [](const fs::path& games, const fs::path&, uid_t player) {
       Put(games / "CORVANTA.EXE", WindowsProgram(), Attacker.uid, 0644);
       Put(games / "Corvanta.exe", WindowsProgram(), player, 0644);
     },
     PlaysOwnWindowsProgram, 0},
    {"another user's CORVANTA.EXE alone",
     [](const fs::path& games, const fs::path&, uid_t) {
       Put(games / "CORVANTA.EXE", WindowsProgram(), Attacker.uid, 0644);
     },
     RefusedNamingAttackers, ErrorProgramOfOtherUser},
    {"another user's corvanta that may not be run, a blocker",
     [](const fs::path& games, const fs::path&, uid_t player) {
       Put(games / "corvanta", "#!/bin/sh\n", Attacker.uid, 0644);
       Put(games / "corvanta.exe", WindowsProgram(), player, 0644);
     },
     PlaysOwnWindowsProgram, 0},
    {"another user's links to a FIFO under both names",
     [](const fs::path& games, const fs::path& attackersOwn, uid_t player) {
       ASSERT_EQ(::mkfifo((attackersOwn / "fifo").c_str(), 0666), 0);
       PutLink(attackersOwn / "fifo", games / "corvanta", Attacker.uid);
       PutLink(attackersOwn / "fifo", games / "corvanta.exe", Attacker.uid);
       Put(games / "Corvanta.EXE", WindowsProgram(), player, 0644);
     },
     PlaysOwnWindowsProgram, 0},
    {"another user's link to a program of their own elsewhere",
     [](const fs::path& games, const fs::path& attackersOwn, uid_t) {
       Put(attackersOwn / "corvanta", "#!/bin/sh\n", Attacker.uid, 0755);
       PutLink(attackersOwn / "corvanta", games / "corvanta", Attacker.uid);
     },
     RefusedNamingAttackers, -1},  // the link's rule or the owner's, by folder
    {"the player's own corvanta beside another user's corvanta.exe",
     [](const fs::path& games, const fs::path&, uid_t player) {
       Put(games / "corvanta", "#!/bin/sh\n", player, 0755);
       Put(games / "corvanta.exe", WindowsProgram(), Attacker.uid, 0644);
     },
     PlaysOwnProgram, 0},
};

class ProgramSearchSharedFolder : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0)
      GTEST_SKIP() << "other users' files need root (the test gives them away with chown and "
                      "acts as the other users in children)";
    ASSERT_EQ(::chmod(root.Path().c_str(), 0755), 0);
    // Wine on PATH, the system's; nothing else of the name anywhere on it.
    fs::create_directory(root.Path() / "bin");
    Put(root.Path() / "bin" / "wine", "#!/bin/sh\n", 0, 0755);
  }

  testing_support::TempDir root;
};

TEST_F(ProgramSearchSharedFolder, AnotherUsersFilesAreNeverStartedAndNeverStopThePlayersOwn) {
  int round = 0;
  for (const TFolderKind& kind : FolderKinds) {
    for (const TUserIds& player : {Player, Root}) {
      for (const TCase& c : Cases) {
        SCOPED_TRACE(std::string(c.What) + ", in a folder " + kind.Name + ", played by uid " +
                     std::to_string(player.uid));
        const fs::path games = root.Path() / ("games" + std::to_string(++round));
        const fs::path attackersOwn = root.Path() / ("attacker" + std::to_string(round));
        fs::create_directory(games);
        ASSERT_EQ(::chown(games.c_str(), kind.Owner, GamesGroup), 0);
        ASSERT_EQ(::chmod(games.c_str(), kind.Mode), 0);
        fs::create_directory(attackersOwn);
        Give(attackersOwn, Attacker.uid, 0755);
        c.Lay(games, attackersOwn, player.uid);
        if (HasFailure()) return;

        const auto outcome = testing_support::RunAsUser(player, [&] {
          if (::chdir(games.c_str()) != 0) return int{OtherOutcome};
          ::setenv("PATH", (root.Path() / "bin").c_str(), 1);
          const auto start = PlanProgramStart({"corvanta", "SDI"});
          if (!start) {
            const std::string message = SystemErrorMessage(GetLastError());
            const int code = static_cast<int>(GetLastError());
            const bool namesAttackers = message.find(games.string()) == 0;
            const bool rightReason = c.Reason == -1 ? code == ErrorProgramOfOtherUser ||
                                                          code == ErrorProgramLinkNotFollowed
                                                    : code == c.Reason;
            return int{namesAttackers && rightReason ? RefusedNamingAttackers : OtherOutcome};
          }
          struct stat program;
          const std::string& file =
              start->Arguments.front() == "wine" ? start->Arguments[1] : start->Program.Path;
          if (::stat(file.c_str(), &program) != 0) return int{OtherOutcome};
          if (program.st_uid != ::getuid()) return int{PlaysAttackers};
          return int{start->Arguments.front() == "wine" ? PlaysOwnWindowsProgram : PlaysOwnProgram};
        });
        EXPECT_EQ(outcome, c.Expected);
      }
    }
  }
}

}  // namespace
