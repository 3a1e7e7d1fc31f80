// Which links in a shared folder a store follows and which files there it writes, beside what
// the system itself allows with fs.protected_symlinks and fs.protected_regular at 1: the same
// table of folders, owners and users, once through the kernel's own checks and once through
// the profile services, as root, as a user, and as that user inside a user namespace where
// other users have no mapping. Runs as root; the users are children that took their ids.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/ServiceErrors.h"
#include "tests/platform/store/SoundCardKey.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TUserIds;
using testing_support::WriteFile;

constexpr uid_t Root = 0;
const TUserIds Player{2000, 2000, {}};
const TUserIds Stranger{3000, 3000, {}};

// One entry of the table: a folder, its owner, and in it either another's link to a file
// anyone may write or such a file itself.
struct TRow {
  mode_t folderMode;
  uid_t folderOwner;
  uid_t entryOwner;
  bool link;

  std::string Describe() const {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(folderMode));
    return std::string(link ? "link" : "file") + " of " + std::to_string(entryOwner) +
           " in a folder " + mode + " of " + std::to_string(folderOwner);
  }
};

std::vector<TRow> Table() {
  std::vector<TRow> rows;
  for (const mode_t mode : {01777, 0777, 01775, 0755})
    for (const uid_t folderOwner : {Player.uid, Stranger.uid, Root})
      for (const uid_t entryOwner : {Player.uid, Stranger.uid, Root})
        for (const bool link : {true, false}) rows.push_back({mode, folderOwner, entryOwner, link});
  return rows;
}

// Where a user namespace gives the player a mapping for itself alone, the owners root and the
// stranger both read as the overflow id. Where the folder's owner and the entry's are such an
// owner, whether they are one user cannot be told: the store refuses (the kernel, which sees
// the real ids, would allow a folder owner's own entry).
bool UnknowableInNamespace(const TRow& row) {
  return (row.folderMode & 01002) == 01002 && row.folderOwner == row.entryOwner &&
         row.entryOwner != Player.uid;
}

// What one user may do with each row: '1' allowed, '0' refused by the rule, 'x' anything else.
enum class TJudge { Kernel, Store };
enum class TActor { Root, Player, PlayerInNamespace, PlayerUnmapped };

// Takes the actor into a user namespace of its own where it needs one: with a mapping for the
// player alone, or with none (every id then reads as the overflow id).
bool EnterNamespace(TActor actor) {
  if (actor != TActor::PlayerInNamespace && actor != TActor::PlayerUnmapped) return true;
  if (::unshare(CLONE_NEWUSER) != 0) return false;
  if (actor == TActor::PlayerUnmapped) return true;
  // A process that gave up root's ids may not write its own files in /proc until it says so.
  if (::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0) != 0) return false;
  std::ofstream map("/proc/self/uid_map");
  map << Player.uid << ' ' << Player.uid << " 1\n";
  map.flush();
  return map.good();
}

char Judge(TJudge judge, const fs::path& entry, bool link) {
  if (judge == TJudge::Kernel) {
    const int fd = ::open(entry.c_str(), link ? O_RDONLY : O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
    return fd >= 0 ? '1' : errno == EACCES ? '0' : 'x';
  }
  const int error = sound_card_key::Store(entry.string());
  return error == 0                                                          ? '1'
         : error == platform_linux::ErrorLinkNotFollowed && link             ? '0'
         : error == platform_linux::ErrorFileNotOwnedInSharedFolder && !link ? '0'
                                                                             : 'x';
}

class SharedFolderRules : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0)
      GTEST_SKIP() << "the table's owners need root (chown) and its users children that take "
                      "their ids";
    ASSERT_EQ(::chmod(root.Path().c_str(), 0755), 0);
    fs::create_directory(root / "targets");
    const std::vector<TRow> rows = Table();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const fs::path folder = Folder(i), target = root / "targets" / (std::to_string(i) + ".ini");
      fs::create_directory(folder);
      ASSERT_EQ(::chown(folder.c_str(), rows[i].folderOwner, rows[i].folderOwner), 0);
      ASSERT_EQ(::chmod(folder.c_str(), rows[i].folderMode), 0);
      const fs::path file = rows[i].link ? target : folder / "corvanta.ini";
      WriteFile(file, sound_card_key::Before);
      ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
      if (rows[i].link) {
        ASSERT_EQ(::symlink(target.c_str(), (folder / "corvanta.ini").c_str()), 0);
        ASSERT_EQ(
            ::lchown((folder / "corvanta.ini").c_str(), rows[i].entryOwner, rows[i].entryOwner), 0);
      } else {
        ASSERT_EQ(::chown(file.c_str(), rows[i].entryOwner, rows[i].entryOwner), 0);
      }
    }
  }

  fs::path Folder(std::size_t row) const { return root / ("row" + std::to_string(row)); }

  // The answers of one judge for one user, row by row; nothing where the user could not be made.
  std::optional<std::string> Answers(TJudge judge, TActor actor) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const std::vector<TRow> rows = Table();
    const auto work = [&] {
      ::close(channel[0]);
      if (!EnterNamespace(actor)) return 3;
      std::string answers;
      for (std::size_t i = 0; i < rows.size(); ++i)
        answers += Judge(judge, Folder(i) / "corvanta.ini", rows[i].link);
      return ::write(channel[1], answers.data(), answers.size()) ==
                     static_cast<ssize_t>(answers.size())
                 ? 0
                 : 4;
    };
    const pid_t child =
        actor == TActor::Root ? ::fork() : testing_support::StartAsUser(Player, work);
    if (actor == TActor::Root && child == 0) ::_exit(work());
    ::close(channel[1]);
    std::string answers(rows.size(), '?');
    const ssize_t count = ::read(channel[0], answers.data(), answers.size());
    ::close(channel[0]);
    const auto result = testing_support::WaitForUser(child);
    if (!result || *result != 0 || count != static_cast<ssize_t>(answers.size()))
      return std::nullopt;
    return answers;
  }

  testing_support::TempDir root;
};

// The kernel's two rules switched on for as long as it lives, and set back as they were. Both
// are global, so it lives only for the kernel's answers, a few milliseconds; the rules only
// refuse more in sticky shared folders, where no other test runs.
class TKernelRulesOn {
 public:
  TKernelRulesOn() {
    for (const char* name : {"symlinks", "regular"}) {
      const std::string path = std::string("/proc/sys/fs/protected_") + name;
      std::ifstream current(path);
      std::string value;
      if (!(current >> value)) return;
      saved_.push_back({path, value});
      if (value != "1" && !Write(path, "1")) return;
    }
    on_ = true;
  }
  ~TKernelRulesOn() {
    for (const auto& [path, value] : saved_)
      if (value != "1") Write(path, value);
  }
  TKernelRulesOn(const TKernelRulesOn&) = delete;
  TKernelRulesOn& operator=(const TKernelRulesOn&) = delete;
  bool On() const { return on_; }

 private:
  static bool Write(const std::string& path, const std::string& value) {
    std::ofstream file(path);
    file << value << '\n';
    file.flush();
    return file.good();
  }
  std::vector<std::pair<std::string, std::string>> saved_;
  bool on_ = false;
};

TEST_F(SharedFolderRules, TheStoreFollowsTheKernelsRulesOnEveryRow) {
  const std::vector<TRow> rows = Table();
  for (const TActor actor : {TActor::Root, TActor::Player, TActor::PlayerInNamespace}) {
    const char* name = actor == TActor::Root     ? "root"
                       : actor == TActor::Player ? "a user"
                                                 : "a user in a user namespace";
    SCOPED_TRACE(name);
    std::optional<std::string> kernel;
    {
      TKernelRulesOn rules;
      if (!rules.On()) GTEST_SKIP() << "cannot switch the kernel's rules on";
      kernel = Answers(TJudge::Kernel, actor);
    }
    if (!kernel && actor == TActor::PlayerInNamespace)
      GTEST_SKIP() << "cannot make a user namespace";
    ASSERT_TRUE(kernel.has_value());
    // The store's own answers, with the kernel's rules as they were on this machine.
    const std::optional<std::string> store = Answers(TJudge::Store, actor);
    ASSERT_TRUE(store.has_value());
    // The kernel's rules were on: it refused some rows (another's link or file in a sticky
    // shared folder), or the table would prove nothing.
    EXPECT_NE(kernel->find('0'), std::string::npos);
    int compared = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].Describe());
      EXPECT_NE((*kernel)[i], 'x');
      if (actor == TActor::PlayerInNamespace && UnknowableInNamespace(rows[i])) {
        EXPECT_EQ((*store)[i], '0');
        continue;
      }
      EXPECT_EQ((*store)[i], (*kernel)[i]);
      ++compared;
    }
    RecordProperty(std::string("rows_compared_") + (actor == TActor::Root     ? "root"
                                                    : actor == TActor::Player ? "user"
                                                                              : "namespace"),
                   compared);
  }
}

// A user namespace without any mapping (unshare -U as the player): the player and every owner
// read as the overflow id, and none of them counts as the same user as another. Another user's
// link in a sticky shared folder is not followed, to the player's own file or to a file the
// store would create in the player's private folder, and another user's file there is not
// written.
TEST_F(SharedFolderRules, WithoutAMappingNoOwnerIsThePlayer) {
  const fs::path shared = root / "shared", home = root / "home";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  fs::create_directory(home);
  ASSERT_EQ(::chown(home.c_str(), Player.uid, Player.gid), 0);
  ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
  const std::string secret = "export SECRET=1\n";
  WriteFile(home / "profile", secret);
  ASSERT_EQ(::chown((home / "profile").c_str(), Player.uid, Player.gid), 0);
  const auto plant = [&](const std::string& name, const fs::path& target) {
    ASSERT_EQ(::symlink(target.c_str(), (shared / name).c_str()), 0);
    ASSERT_EQ(::lchown((shared / name).c_str(), Stranger.uid, Stranger.gid), 0);
  };
  plant("existing.ini", home / "profile");
  plant("dangling.ini", home / "created.ini");
  WriteFile(shared / "planted.ini", sound_card_key::Before);
  ASSERT_EQ(::chown((shared / "planted.ini").c_str(), Stranger.uid, Stranger.gid), 0);
  ASSERT_EQ(::chmod((shared / "planted.ini").c_str(), 0666), 0);

  enum { AllRefused = 0, NoNamespace = 90, StillMapped = 91, Followed = 92, Written = 93 };
  const auto outcome = testing_support::RunAsUser(Player, [&] {
    if (!EnterNamespace(TActor::PlayerUnmapped)) return static_cast<int>(NoNamespace);
    if (::geteuid() == Player.uid) return static_cast<int>(StillMapped);
    for (const char* name : {"existing.ini", "dangling.ini"})
      if (sound_card_key::Store((shared / name).string()) != platform_linux::ErrorLinkNotFollowed)
        return static_cast<int>(Followed);
    if (sound_card_key::Store((shared / "planted.ini").string()) !=
        platform_linux::ErrorFileNotOwnedInSharedFolder)
      return static_cast<int>(Written);
    return static_cast<int>(AllRefused);
  });
  ASSERT_TRUE(outcome.has_value());
  if (*outcome == NoNamespace) GTEST_SKIP() << "cannot make a user namespace";
  EXPECT_EQ(*outcome, AllRefused) << "92: a link followed, 93: the planted file written";
  EXPECT_EQ(ReadFile(home / "profile"), secret);
  EXPECT_FALSE(fs::exists(home / "created.ini"));
  EXPECT_EQ(ReadFile(shared / "planted.ini"), sound_card_key::Before);
}

}  // namespace
