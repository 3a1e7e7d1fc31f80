// The settings file in a folder other users share: their links, and their swaps of folders
// between the store's read and its write. Runs as root, with the other users as children that
// took their ids; each case builds its own folders under a fresh temporary folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/SystemError.h"
#include "platform/linux/ServiceErrors.h"
#include "platform/win32api.h"
#include "tests/platform/store/SoundCardKey.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EntryNames;
using testing_support::ReadFile;
using testing_support::TUserIds;
using testing_support::WriteFile;

constexpr uid_t FolderOwnerUid = 1000;
const TUserIds Victim{2000, 2000, {}};
const TUserIds Attacker{3000, 3000, {}};

using sound_card_key::After;
using sound_card_key::Before;
using sound_card_key::Read;
using sound_card_key::Store;

const std::string Secret = "private\n";

// What a store came to, small enough for a child's exit code.
enum StoreOutcome { Stored, LinkNotFollowed, OtherError };

int StoreOutcomeOf(const fs::path& path) {
  const int error = Store(path);
  return error == 0                                      ? Stored
         : error == platform_linux::ErrorLinkNotFollowed ? LinkNotFollowed
                                                         : OtherError;
}

void MakeFolder(const fs::path& folder, uid_t owner, mode_t mode) {
  ASSERT_TRUE(fs::create_directory(folder)) << folder;
  ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0) << std::strerror(errno);
  ASSERT_EQ(::chmod(folder.c_str(), mode), 0) << std::strerror(errno);
}

void MakeLink(const std::string& target, const fs::path& link, uid_t owner) {
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << std::strerror(errno);
  ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0) << std::strerror(errno);
}

class SharedFolder : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0)
      GTEST_SKIP() << "other users' links and folders need root (the test gives them away with "
                      "chown and acts as the other users in children)";
    ASSERT_EQ(::chmod(root.Path().c_str(), 0755), 0);
  }

  testing_support::TempDir root;
};

struct LinkCase {
  const char* name;
  mode_t sharedMode;  // the folder the game is played in
  bool followed;      // whether the store goes through the link to its target
  bool asVictim;      // the store runs as the victim (owner of the target), else as root
  // Makes <shared>/corvanta.ini and whatever it leads to; the target is <home>/settings.ini.
  std::function<void(const fs::path& shared, const fs::path& home)> plant;
};

// A link is followed as the system's own protection for shared folders follows it: in a
// sticky world-writable folder only a link of the user storing or of the folder's owner.
// Anyone else's link there is not followed at all: the read gives the defaults, the store is
// refused, and the target stays as it was or is not created.
TEST_F(SharedFolder, LinksInASharedFolderAreFollowedOnlyWhereTheSystemWouldFollowThem) {
  const auto link = [](uid_t owner) {
    return [owner](const fs::path& shared, const fs::path& home) {
      MakeLink((home / "settings.ini").string(), shared / "corvanta.ini", owner);
    };
  };
  const LinkCase cases[] = {
      {"another user's link to the victim's file", 01777, false, true, link(Attacker.uid)},
      {"another user's link to root's file", 01777, false, false, link(Attacker.uid)},
      {"the user's own link", 01777, true, true, link(Victim.uid)},
      {"the folder owner's link", 01777, true, true, link(FolderOwnerUid)},
      {"another user's link in a world-writable folder that is not sticky", 0777, true, false,
       link(Attacker.uid)},
      {"another user's link in a sticky folder only its group may write", 01775, true, false,
       link(Attacker.uid)},
      {"the user's own link to another user's link", 01777, false, false,
       [](const fs::path& shared, const fs::path& home) {
         MakeLink((home / "settings.ini").string(), shared / "hop", Attacker.uid);
         MakeLink("hop", shared / "corvanta.ini", 0);
       }},
      {"another user's link to a folder on the way", 01777, false, false,
       [](const fs::path& shared, const fs::path& home) {
         MakeLink(home.string(), shared / "games", Attacker.uid);
         MakeLink("games/settings.ini", shared / "corvanta.ini", 0);
       }},
  };
  for (const bool targetExists : {true, false}) {
    for (const LinkCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (targetExists ? "" : ", dangling"));
      const fs::path shared = root / "shared", home = root / "home";
      fs::remove_all(shared);
      fs::remove_all(home);
      MakeFolder(shared, FolderOwnerUid, c.sharedMode);
      const uid_t targetOwner = c.asVictim ? Victim.uid : 0;
      MakeFolder(home, targetOwner, 0700);
      const fs::path target = home / "settings.ini";
      if (targetExists) {
        WriteFile(target, Secret + Before);
        ASSERT_EQ(::chown(target.c_str(), targetOwner, targetOwner), 0);
      }
      c.plant(shared, home);
      const fs::path settings = shared / "corvanta.ini";

      const auto act = [&](const std::function<int()>& work) {
        if (!c.asVictim) return work();
        const auto result = testing_support::RunAsUser(Victim, work);
        EXPECT_TRUE(result.has_value()) << "cannot act as the victim";
        return result.value_or(-1);
      };
      const int readsStored = act([&] { return Read(settings) == "1" ? 1 : 0; });
      const int outcome = act([&] { return StoreOutcomeOf(settings); });

      if (c.followed) {
        EXPECT_EQ(readsStored, targetExists ? 1 : 0);
        EXPECT_EQ(outcome, Stored);
        EXPECT_EQ(ReadFile(target), targetExists ? Secret + After : After);
      } else {
        EXPECT_EQ(readsStored, 0);
        EXPECT_EQ(outcome, LinkNotFollowed);
        if (targetExists)
          EXPECT_EQ(ReadFile(target), Secret + Before);
        else
          EXPECT_FALSE(fs::exists(target));
      }
      EXPECT_TRUE(fs::is_symlink(settings));
    }
  }
}

TEST_F(SharedFolder, ARefusedLinkOrFileSaysWhy) {
  EXPECT_EQ(SystemErrorMessage(platform_linux::ErrorLinkNotFollowed),
            "Not following another user's symbolic link in a shared folder");
  EXPECT_EQ(SystemErrorMessage(platform_linux::ErrorFileNotOwnedInSharedFolder),
            "Not writing another user's file in a shared folder");
}

// Another user's folder, in which root plays: their link is followed (they could as well have
// put the file there), but a swap of the folder on the way for a link to a folder of root's,
// the moment the store has opened the file, must not redirect any of the store. Waits for the
// file's opening with inotify, then exchanges the two names atomically.
TEST_F(SharedFolder, AFolderSwappedDuringTheStoreRedirectsNothing) {
  constexpr int Tries = 20;
  int swaps = 0;
  for (int attempt = 0; attempt < Tries; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    const fs::path games = root / "games", mine = root / "private";
    fs::remove_all(games);
    fs::remove_all(mine);
    MakeFolder(mine, 0, 0700);
    MakeFolder(games, Attacker.uid, 0755);
    MakeFolder(games / "a", Attacker.uid, 0755);
    WriteFile(games / "a/evil.sh", "#!/bin/sh\n" + Before);
    ASSERT_EQ(::chown((games / "a/evil.sh").c_str(), Attacker.uid, Attacker.gid), 0);
    MakeLink(mine.string(), games / "b", Attacker.uid);
    MakeLink("a/evil.sh", games / "corvanta.ini", Attacker.uid);

    int ready[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    const pid_t swapper = testing_support::StartAsUser(Attacker, [&] {
      const int watch = ::inotify_init1(IN_CLOEXEC);
      if (watch < 0 || ::inotify_add_watch(watch, (games / "a/evil.sh").c_str(), IN_OPEN) < 0)
        return 2;
      [[maybe_unused]] const bool told = ::write(ready[1], "r", 1) == 1;
      pollfd event{watch, POLLIN, 0};
      if (::poll(&event, 1, 5000) != 1) return 3;
      return ::renameat2(AT_FDCWD, (games / "a").c_str(), AT_FDCWD, (games / "b").c_str(),
                         RENAME_EXCHANGE) == 0
                 ? 0
                 : 4;
    });
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the swapper did not start";
    ::close(ready[0]);

    const int error = Store(games / "corvanta.ini");
    const auto swapped = testing_support::WaitForUser(swapper);
    ASSERT_TRUE(swapped.has_value());
    if (*swapped == 0) ++swaps;

    EXPECT_EQ(EntryNames(mine), std::vector<std::string>{}) << "the store wrote into root's folder";
    if (*swapped == 0) {
      // The store went on in the folder it had opened, which now has the other name.
      EXPECT_EQ(error, 0) << SystemErrorMessage(static_cast<DWORD>(error));
      EXPECT_EQ(ReadFile(games / "b/evil.sh"), "#!/bin/sh\n" + After);
      EXPECT_EQ(EntryNames(games / "b"), std::vector<std::string>{"evil.sh"});
    }
  }
  // Each try must have swapped, or the test proved nothing.
  EXPECT_EQ(swaps, Tries);
}

}  // namespace
