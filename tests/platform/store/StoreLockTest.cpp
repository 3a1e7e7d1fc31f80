// The store's lock as other users and other file systems meet it: anyone's lock delays a Play
// by a short wait and never stops it; one file reached through two folders is written in turn;
// the wait leaves the process's signals and timers alone; a lock that fails for any reason but
// "held by another" leaves the store unlocked, not refused; a hung lock holds up a Play once;
// two launchers behind another's lock take turns. Other users are children that took their
// ids; the lock's memory of held-on files is per process and the counts per thread, so each
// Play runs in a process or thread of its own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/store/FileLock.h"
#include "platform/win32api.h"
#include "tests/platform/store/SoundCardKey.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using platform_linux::ThreadLockCounts;
using platform_linux::TLockCounts;
using platform_linux::TLockWait;
using testing_support::ReadFile;
using testing_support::TUserIds;
using testing_support::WriteFile;

const TUserIds Player{2000, 2000, {}};
const TUserIds Stranger{3000, 3000, {}};

void SkipUnlessRoot() {
  if (::geteuid() != 0)
    GTEST_SKIP() << "other users' locks and files need root (the test gives files away with "
                    "chown and acts as the other users in children)";
}

void GiveAway(const fs::path& path, uid_t owner, mode_t mode) {
  ASSERT_EQ(::chown(path.c_str(), owner, owner), 0) << path << ": " << std::strerror(errno);
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path << ": " << std::strerror(errno);
}

// How another program holds a lock: flock on the folder or the file, or a record lock (fcntl,
// the process's own) on the file, which the file's readers can take shared.
enum class TLockKind { FlockShared, FlockExclusive, RecordShared, RecordExclusive };

int TakeLock(const fs::path& path, TLockKind kind) {
  const bool record = kind == TLockKind::RecordShared || kind == TLockKind::RecordExclusive;
  const int fd = ::open(path.c_str(), (kind == TLockKind::RecordExclusive ? O_RDWR : O_RDONLY));
  if (fd < 0) return errno;
  if (record) {
    struct flock lock {};
    lock.l_type = kind == TLockKind::RecordShared ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_SETLK, &lock) == 0 ? 0 : errno;
  }
  return ::flock(fd, (kind == TLockKind::FlockShared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0 ? 0
                                                                                          : errno;
}

// Another process that holds locks until it is ended, as a program that took them and never
// lets go.
class THeldLocks {
 public:
  struct TLock {
    fs::path path;
    TLockKind kind;
  };

  THeldLocks(std::optional<TUserIds> user, std::vector<TLock> locks) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    const auto hold = [&] {
      ::close(ready[0]);
      for (const TLock& lock : locks)
        if (TakeLock(lock.path, lock.kind) != 0) return 1;
      [[maybe_unused]] const bool told = ::write(ready[1], "h", 1) == 1;
      for (;;) ::pause();
    };
    holder_ = user ? testing_support::StartAsUser(*user, hold) : ::fork();
    if (!user && holder_ == 0) ::_exit(hold());
    ::close(ready[1]);
    char byte;
    holding_ = holder_ > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~THeldLocks() { Release(); }
  THeldLocks(const THeldLocks&) = delete;
  THeldLocks& operator=(const THeldLocks&) = delete;

  bool Holding() const { return holding_; }
  void Release() {
    if (holder_ <= 0) return;
    ::kill(holder_, SIGKILL);
    ::waitpid(holder_, nullptr, 0);
    holder_ = -1;
  }

 private:
  pid_t holder_ = -1;
  bool holding_ = false;
};

// A Play's use of the settings file: one store of each option, then the reload of each.
constexpr int Options = 8;
const std::string Keys = "[keys]\nup=72\ndown=80\n";

enum TPlayOutcome { EveryOptionStored = 0, StoreRefused = 1, OptionLost = 2 };

int Play(const fs::path& file) {
  const auto value = [](int option) { return std::to_string(100 + option); };
  for (int option = 0; option < Options; ++option) {
    const std::string key = "option" + std::to_string(option);
    if (!WritePrivateProfileStringA("game", key.c_str(), value(option).c_str(), file.c_str()))
      return StoreRefused;
  }
  for (int option = 0; option < Options; ++option) {
    const std::string key = "option" + std::to_string(option);
    char text[32];
    const DWORD length =
        GetPrivateProfileStringA("game", key.c_str(), "", text, sizeof text, file.c_str());
    if (std::string(text, length) != value(option)) return OptionLost;
  }
  return EveryOptionStored;
}

struct THeldLockCase {
  const char* name;
  bool onFolder;  // the lock is on the folder, else on the file
  TLockKind kind;
  bool byPlayer;  // a program of the player's own (a hung one), else another user
};

// Whoever holds a lock, shared or exclusive, on the folder or on the file, the Play goes on
// after a short wait with every option stored: in a shared sticky folder and in the player's own
// folder, which the other user may read but not write. The cases run at once, each in a folder
// of its own; a lock that stopped a Play or held it up for a second per call would show.
TEST(StoreLock, AnotherProgramsLockNeverStopsAPlay) {
  SkipUnlessRoot();
  const THeldLockCase cases[] = {
      {"another user's shared flock on the folder", true, TLockKind::FlockShared, false},
      {"another user's exclusive flock on the folder", true, TLockKind::FlockExclusive, false},
      {"another user's shared flock on the file", false, TLockKind::FlockShared, false},
      {"another user's exclusive flock on the file", false, TLockKind::FlockExclusive, false},
      {"another user's shared record lock on the file", false, TLockKind::RecordShared, false},
      {"a hung program's exclusive record lock on the file", false, TLockKind::RecordExclusive,
       true},
      {"a hung program's exclusive flock on the folder", true, TLockKind::FlockExclusive, true},
  };
  testing_support::TempDir root;
  ASSERT_EQ(::chmod(root.Path().c_str(), 0755), 0);
  struct TRun {
    std::string name;
    fs::path file;
    std::unique_ptr<THeldLocks> locks;
    pid_t play = -1;
  };
  std::vector<TRun> runs;
  for (const bool sharedFolder : {true, false}) {
    for (const THeldLockCase& c : cases) {
      TRun run;
      run.name = std::string(c.name) + (sharedFolder ? ", sticky shared folder" : ", own folder");
      // Appended rather than "f" + ...: GCC 12 at -O3 sees a false overlap in the latter.
      std::string folderName = "f";
      folderName += std::to_string(runs.size());
      const fs::path folder = root / folderName;
      fs::create_directory(folder);
      GiveAway(folder, sharedFolder ? 0 : Player.uid, sharedFolder ? 01777 : 0755);
      run.file = folder / "corvanta.ini";
      WriteFile(run.file, Keys);
      GiveAway(run.file, Player.uid, 0644);
      run.locks = std::make_unique<THeldLocks>(
          c.byPlayer ? Player : Stranger,
          std::vector<THeldLocks::TLock>{{c.onFolder ? folder : run.file, c.kind}});
      ASSERT_TRUE(run.locks->Holding()) << run.name;
      runs.push_back(std::move(run));
    }
  }
  const auto start = std::chrono::steady_clock::now();
  for (TRun& run : runs) {
    const fs::path file = run.file;
    run.play = testing_support::StartAsUser(Player, [file] { return Play(file); });
  }
  for (TRun& run : runs) {
    SCOPED_TRACE(run.name);
    EXPECT_EQ(testing_support::WaitForUser(run.play), std::optional<int>(EveryOptionStored));
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  RecordProperty(
      "plays_ms",
      std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()));
  // All Plays ran at once: a wait of a second for each of their sixteen calls would take 16 s.
  // The bound is generous for a loaded machine; what it catches is a wait per call.
  EXPECT_LT(waited, std::chrono::seconds(6));
  for (TRun& run : runs) {
    SCOPED_TRACE(run.name);
    EXPECT_EQ(ReadFile(run.file).find('\0'), std::string::npos);
    EXPECT_NE(ReadFile(run.file).find("option7=107"), std::string::npos);
  }
}

// A lock that is let go in time still orders the stores: a store waits for the holder rather
// than going on beside it, a store's flush to a busy disk included (0.7 s, within the wait).
TEST(StoreLock, AStoreWaitsForALockThatIsLetGoInTime) {
  struct THoldCase {
    const char* name;
    TLockKind kind;
    std::chrono::milliseconds hold;
  };
  const THoldCase cases[] = {
      {"a read lock let go at once", TLockKind::RecordShared, std::chrono::milliseconds(5)},
      {"a store's write lock flushing for 0.7 s", TLockKind::RecordExclusive,
       std::chrono::milliseconds(700)},
  };
  for (const THoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir directory;
    const fs::path file = directory / "corvanta.ini";
    WriteFile(file, sound_card_key::Before);
    std::optional<THeldLocks> holder;
    holder.emplace(std::nullopt, std::vector<THeldLocks::TLock>{{file, c.kind}});
    ASSERT_TRUE(holder->Holding());
    std::atomic<bool> released{false};
    auto store = std::async(std::launch::async, [&] {
      const int error = sound_card_key::Store(file.string());
      return std::pair(error, released.load());
    });
    // The store is under way and waits; the holder lets go while it still does.
    EXPECT_EQ(store.wait_for(c.hold), std::future_status::timeout);
    released = true;
    holder.reset();
    const auto [error, afterRelease] = store.get();
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(afterRelease) << "the store went on while the lock was held";
    EXPECT_EQ(ReadFile(file), sound_card_key::After);
  }
}

// Two writers, each storing through the file's name in a folder of its own, each counting its
// own key up. A store that went on beside the other's would tear the file (zeros where a longer
// text was cut) or bring back the other's older count.
int CountUp(const fs::path& file, const char* section, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    char text[32];
    const DWORD length =
        GetPrivateProfileStringA(section, "count", "", text, sizeof text, file.c_str());
    if (std::string(text, length) != std::to_string(round)) return OptionLost;
    if (!WritePrivateProfileStringA(section, "count", std::to_string(round + 1).c_str(),
                                    file.c_str()))
      return StoreRefused;
    // A longer and a shorter text in turns, so that an overwrite beside another leaves a tail.
    if (!WritePrivateProfileStringA(section, "pad", round % 2 ? "x" : "xxxxxxxxxxxxxxxxxxxxxx",
                                    file.c_str()))
      return StoreRefused;
  }
  return EveryOptionStored;
}

constexpr int TwoFolderRounds = 1000;

int RunTwoWriters(const fs::path& first, const fs::path& second) {
  pid_t writers[2];
  writers[0] = ::fork();
  if (writers[0] == 0) ::_exit(CountUp(first, "first", TwoFolderRounds));
  writers[1] = ::fork();
  if (writers[1] == 0) ::_exit(CountUp(second, "second", TwoFolderRounds));
  int worst = 0;
  for (const pid_t writer : writers) {
    int status = 0;
    if (writer < 0 || ::waitpid(writer, &status, 0) != writer || !WIFEXITED(status)) return 100;
    worst = std::max(worst, WEXITSTATUS(status));
  }
  return worst;
}

const std::string TwoFoldersStart = Keys + "[first]\ncount=0\n[second]\ncount=0\n";
const std::string TwoFoldersEnd = Keys + "[first]\ncount=" + std::to_string(TwoFolderRounds) +
                                  "\npad=x\n[second]\ncount=" + std::to_string(TwoFolderRounds) +
                                  "\npad=x\n";

// One file, two names in two folders (a hard link): the stores through either are one queue.
TEST(StoreLock, OneFileThroughTwoFoldersLosesNothing) {
  testing_support::TempDir directory;
  fs::create_directory(directory / "a");
  fs::create_directory(directory / "b");
  const fs::path first = directory / "a/corvanta.ini", second = directory / "b/corvanta.ini";
  WriteFile(first, TwoFoldersStart);
  fs::create_hard_link(first, second);
  EXPECT_EQ(RunTwoWriters(first, second), EveryOptionStored);
  const std::string text = ReadFile(first);
  EXPECT_EQ(text.find('\0'), std::string::npos);
  EXPECT_EQ(text, TwoFoldersEnd);
  EXPECT_EQ(fs::hard_link_count(first), 2u);
}

// One file bind-mounted into a second folder: a store through either name keeps the one file
// (a rename through the file's own name would leave the mount with the old one), and the stores
// through both are one queue. In a mount namespace of a child of its own.
TEST(StoreLock, AFileBindMountedIntoASecondFolderStaysOneFile) {
  SkipUnlessRoot();
  if (IsSkipped()) return;
  testing_support::TempDir directory;
  fs::create_directory(directory / "a");
  fs::create_directory(directory / "b");
  const fs::path first = directory / "a/corvanta.ini", second = directory / "b/corvanta.ini";
  WriteFile(first, TwoFoldersStart);
  WriteFile(second, "");
  enum { Agreed = 0, NoNamespace = 90, NoMount = 91, Differ = 92 };
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0) ::_exit(NoNamespace);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(first.c_str(), second.c_str(), nullptr, MS_BIND, nullptr) != 0)
      ::_exit(NoMount);
    const int writers = RunTwoWriters(first, second);
    if (writers != 0) ::_exit(writers);
    struct stat a {
    }, b{};
    if (::stat(first.c_str(), &a) != 0 || ::stat(second.c_str(), &b) != 0 || a.st_ino != b.st_ino ||
        ReadFile(second) != TwoFoldersEnd)
      ::_exit(Differ);
    ::_exit(Agreed);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == NoNamespace || WEXITSTATUS(status) == NoMount)
    GTEST_SKIP() << "cannot bind-mount a file in a mount namespace of its own";
  EXPECT_EQ(WEXITSTATUS(status), Agreed)
      << "1: a store refused, 2: a count lost, 92: the two names no longer lead to one file";
  const std::string text = ReadFile(first);
  EXPECT_EQ(text.find('\0'), std::string::npos);
  EXPECT_EQ(text, TwoFoldersEnd);
}

// The wait for a lock leaves the process's signals and timers as they were: a periodic timer
// keeps ticking and a program's own alarm goes off in time while a store waits, and the
// program's handler and timer are still there afterwards.
std::atomic<int> ticks{0};
void CountTick(int) {
  ++ticks;
}

class TimerDuringAWait : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(file, sound_card_key::Before);
    holder.emplace(std::nullopt,
                   std::vector<THeldLocks::TLock>{{directory.Path(), TLockKind::FlockExclusive},
                                                  {file, TLockKind::RecordShared}});
    ASSERT_TRUE(holder->Holding());
    struct sigaction counting {};
    counting.sa_handler = CountTick;
    counting.sa_flags = SA_RESTART;
    sigemptyset(&counting.sa_mask);
    ASSERT_EQ(::sigaction(SIGALRM, &counting, &previous_), 0);
    ticks = 0;
  }
  void TearDown() override {
    const itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &previous_, nullptr);
    holder.reset();
  }

  // A store on a thread of its own, as a program's worker would make it, while the lock is held;
  // gives its error and the ticks that came while it ran.
  std::pair<int, int> StoreWhileLocked() {
    auto store = std::async(std::launch::async, [&] {
      const int before = ticks.load();
      const int error = sound_card_key::Store(file.string());
      return std::pair(error, ticks.load() - before);
    });
    if (store.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      holder.reset();  // lets the store through, so that the test ends
      ADD_FAILURE() << "the store still waits for the lock";
    }
    return store.get();
  }

  testing_support::TempDir directory;
  fs::path file = directory / "corvanta.ini";
  std::optional<THeldLocks> holder;

 private:
  struct sigaction previous_ {};
};

TEST_F(TimerDuringAWait, APeriodicTimerKeepsTicking) {
  const itimerval periodic{{0, 10'000}, {0, 10'000}};
  ASSERT_EQ(::setitimer(ITIMER_REAL, &periodic, nullptr), 0);
  const auto [error, during] = StoreWhileLocked();
  EXPECT_EQ(error, 0);
  EXPECT_GT(during, 0) << "no tick while the store waited";
  itimerval now{};
  ASSERT_EQ(::getitimer(ITIMER_REAL, &now), 0);
  EXPECT_EQ(now.it_interval.tv_usec, 10'000);
  struct sigaction current {};
  ASSERT_EQ(::sigaction(SIGALRM, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, CountTick);
  EXPECT_EQ(ReadFile(file), sound_card_key::After);
}

// The alarm is due long before the wait can end (a store waits the whole wait for a lock held
// all along): it must have gone off by the time the store returns.
TEST_F(TimerDuringAWait, AProgramsOwnAlarmGoesOffInTime) {
  const itimerval once{{0, 0}, {0, 50'000}};
  ASSERT_EQ(::setitimer(ITIMER_REAL, &once, nullptr), 0);
  const auto [error, during] = StoreWhileLocked();
  EXPECT_EQ(error, 0);
  EXPECT_EQ(during, 1) << "the alarm did not go off during the wait, or went off twice";
}

// Two threads waiting at once each end their wait; neither takes the other's.
TEST_F(TimerDuringAWait, TwoThreadsWaitingAtOnceBothGoOn) {
  const fs::path second = directory / "second.ini";
  WriteFile(second, sound_card_key::Before);
  THeldLocks secondHolder(std::nullopt, {{second, TLockKind::RecordShared}});
  ASSERT_TRUE(secondHolder.Holding());
  auto first = std::async(std::launch::async, [&] { return sound_card_key::Store(file.string()); });
  auto other =
      std::async(std::launch::async, [&] { return sound_card_key::Store(second.string()); });
  for (auto* store : {&first, &other}) {
    if (store->wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      holder.reset();
      secondHolder.Release();
      ADD_FAILURE() << "a store still waits for the lock";
    }
  }
  EXPECT_EQ(first.get(), 0);
  EXPECT_EQ(other.get(), 0);
  EXPECT_EQ(ReadFile(file), sound_card_key::After);
  EXPECT_EQ(ReadFile(second), sound_card_key::After);
}

// A file system whose locks fail (network ones give EBADF, ENOLCK, EINVAL, EOPNOTSUPP or EIO for
// a lock they cannot take) is used unlocked: stores and reads work as before. The failure is
// injected in a child by a seccomp filter on every lock call, flock and fcntl's record locks.
bool FailLockCalls(int error) {
  std::vector<sock_filter> program;
  std::vector<std::size_t> toError;  // jumps to the failing return, fixed up at the end
  const auto jumpIfEqual = [&](__u32 value) {
    toError.push_back(program.size());
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, 0, 0));
  };
  program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
  jumpIfEqual(SYS_flock);
  program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fcntl, 1, 0));
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])));
  for (const __u32 command : {F_SETLK, F_SETLKW, F_GETLK, F_OFD_SETLK, F_OFD_SETLKW, F_OFD_GETLK})
    jumpIfEqual(command);
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const std::size_t failing = program.size();
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA)));
  for (const std::size_t at : toError) program[at].jt = static_cast<__u8>(failing - at - 1);
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) == 0;
}

// Every error a lock call may give, from every lock call: the errors of a file system without
// locks leave the stores unlocked at once; those that read as "held by another" (EAGAIN,
// EACCES) or as a call cut short by a signal (EINTR, again and again, as a network file
// system's lock may be) are waited out within the one wait of each call, never spun on: every
// request but a call's first follows a nap, and no call naps beyond its wait.
TEST(StoreLock, AnyLockErrorEndsInBoundedTimeWithTheStoresMade) {
  enum {
    Worked = 0,
    NoFilter = 90,
    ReplaceFailed = 91,
    OverwriteFailed = 92,
    ReadFailed = 93,
    NewFileFailed = 94,
    Spun = 95,
    WaitedTooLong = 96,
    WaitedForNothing = 97,
  };
  // A wait of LockWait in naps of at most half a millisecond, after the first short ones.
  const long mostNapsInAWait =
      std::chrono::duration_cast<std::chrono::microseconds>(TLockWait::LockWait).count() / 500 + 16;
  for (const int error :
       {EBADF, ENOLCK, EINVAL, EOPNOTSUPP, EIO, ENOMEM, EDEADLK, EINTR, EAGAIN, EACCES}) {
    const bool heldLike = error == EINTR || error == EAGAIN || error == EACCES;
    SCOPED_TRACE(std::strerror(error));
    testing_support::TempDir directory;
    const fs::path own = directory / "corvanta.ini", linked = directory / "linked.ini",
                   fresh = directory / "new.ini";
    WriteFile(own, sound_card_key::Before);
    WriteFile(linked, sound_card_key::Before);
    fs::create_hard_link(linked, directory / "second.ini");
    const pid_t child = ::fork();
    if (child == 0) {
      if (!FailLockCalls(error)) ::_exit(NoFilter);
      // The check that the filter works: a lock call now fails with the error.
      if (::flock(::open(own.c_str(), O_RDONLY), LOCK_SH) == 0 || errno != error) ::_exit(NoFilter);
      if (sound_card_key::Store(own.string()) != 0) ::_exit(ReplaceFailed);
      if (sound_card_key::Store(linked.string()) != 0) ::_exit(OverwriteFailed);
      if (sound_card_key::Store(fresh.string()) != 0) ::_exit(NewFileFailed);
      if (sound_card_key::Read(own.string()) != "7") ::_exit(ReadFailed);
      const TLockCounts counts = ThreadLockCounts();
      if (counts.Attempts > 2 * counts.Calls + counts.Naps) ::_exit(Spun);
      // Each call waits for the record lock, then its companion (a flock): one wait in all,
      // and a store's length more for the companion where the first took all of it.
      if (counts.Naps > counts.Calls * (mostNapsInAWait + 200 + 16)) ::_exit(WaitedTooLong);
      if (!heldLike && counts.Waits != 0) ::_exit(WaitedForNothing);
      ::_exit(Worked);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == NoFilter) GTEST_SKIP() << "cannot install a seccomp filter";
    EXPECT_EQ(WEXITSTATUS(status), Worked)
        << "91: replace, 92: overwrite in place, 93: read, 94: new file, 95: spun, 96: waited "
           "beyond the wait, 97: waited for a lock not to be had";
    EXPECT_EQ(ReadFile(own), sound_card_key::After);
    EXPECT_EQ(ReadFile(directory / "second.ini"), sound_card_key::After);
  }
}

// A program that holds the write lock and never lets go (a hung store: its holder may write
// the file anyway) holds up a Play once: the first call waits the one wait and goes on, and no
// later call waits for that file again, however long the game ran, until the lock is let go;
// the next call then takes it. Counted per call on the Play's thread; the times are bench/'s.
TEST(StoreLock, AHungWriteLockHoldsUpAPlayOnceWhateverTheGamesLength) {
  testing_support::TempDir directory;
  const fs::path file = directory / "corvanta.ini";
  WriteFile(file, Keys);
  // A second name: every store overwrites the one file in place, so the lock stays in the way.
  fs::create_hard_link(file, directory / "shared.ini");
  std::optional<THeldLocks> holder;
  holder.emplace(std::nullopt, std::vector<THeldLocks::TLock>{{file, TLockKind::RecordExclusive}});
  ASSERT_TRUE(holder->Holding());

  auto plays = std::async(std::launch::async, [&] {
    std::vector<std::pair<int, TLockCounts>> afterEach;
    // Two Plays, each its stores, a game, its reloads; the second game as long as a few.
    for (const auto game : {std::chrono::milliseconds(100), std::chrono::milliseconds(3000)}) {
      const int stored = Play(file);
      std::this_thread::sleep_for(game);
      afterEach.emplace_back(stored, ThreadLockCounts());
    }
    return afterEach;
  });
  const auto afterEach = plays.get();
  for (const auto& [outcome, counts] : afterEach) {
    EXPECT_EQ(outcome, EveryOptionStored);
    EXPECT_EQ(counts.Waits, 1) << "calls that waited, of " << counts.Calls;
    EXPECT_EQ(counts.HeldOn, counts.Calls) << "every call went on without the lock";
  }
  const TLockCounts& total = afterEach.back().second;
  EXPECT_EQ(total.Calls, 4 * Options);
  // Every call but the one that waited asked once for each of the two locks (the record lock
  // and its companion, which nobody held).
  EXPECT_EQ(total.Attempts - total.Naps, 2 * total.Calls);

  // Let go: the next call takes the lock at once, and waits again should it be taken again.
  holder.reset();
  auto third = std::async(std::launch::async, [&] {
    const int stored = Play(file);
    return std::pair(stored, ThreadLockCounts());
  });
  const auto [stored, counts] = third.get();
  EXPECT_EQ(stored, EveryOptionStored);
  EXPECT_EQ(counts.Waits, 0);
  EXPECT_EQ(counts.HeldOn, 0);
  EXPECT_EQ(counts.Attempts, 2 * counts.Calls);
}

// Two launchers storing into one file at once, behind another user's read lock that is never
// let go (a reader anyone may be): both go on without the lock, meet in the file, edit again,
// and no Play of either is refused or loses an option.
TEST(StoreLock, RacingWritersBehindAReadersLockAreNeverRefused) {
  SkipUnlessRoot();
  constexpr int PlaysEach = 600;
  testing_support::TempDir root;
  ASSERT_EQ(::chmod(root.Path().c_str(), 0755), 0);
  const fs::path folder = root / "games";
  fs::create_directory(folder);
  GiveAway(folder, Player.uid, 0755);
  const fs::path file = folder / "corvanta.ini";
  WriteFile(file, Keys);
  GiveAway(file, Player.uid, 0644);
  // Overwritten in place, so the reader's lock stays on the file every store writes.
  fs::create_hard_link(file, folder / "shared.ini");
  THeldLocks reader(Stranger, {{file, TLockKind::RecordShared}});
  ASSERT_TRUE(reader.Holding());

  const auto launcher = [file](const char* section) {
    return [file, section] {
      for (int play = 0; play < PlaysEach; ++play) {
        for (int option = 0; option < Options; ++option) {
          const std::string key = "option" + std::to_string(option);
          const std::string value = std::to_string(play * 10 + option);
          if (!WritePrivateProfileStringA(section, key.c_str(), value.c_str(), file.c_str()))
            return int{StoreRefused};
        }
        for (int option = 0; option < Options; ++option) {
          const std::string key = "option" + std::to_string(option);
          char text[32];
          const DWORD length =
              GetPrivateProfileStringA(section, key.c_str(), "", text, sizeof text, file.c_str());
          if (std::string(text, length) != std::to_string(play * 10 + option))
            return int{OptionLost};
        }
      }
      return int{EveryOptionStored};
    };
  };
  const pid_t first = testing_support::StartAsUser(Player, launcher("first"));
  const pid_t second = testing_support::StartAsUser(Player, launcher("second"));
  EXPECT_EQ(testing_support::WaitForUser(first), std::optional<int>(EveryOptionStored));
  EXPECT_EQ(testing_support::WaitForUser(second), std::optional<int>(EveryOptionStored));
  // Each launcher's last Play is what the file holds, beside the other's and the keys before.
  const std::string text = ReadFile(file);
  const std::string last = "option7=" + std::to_string((PlaysEach - 1) * 10 + Options - 1) + "\n";
  EXPECT_EQ(text.find('\0'), std::string::npos);
  EXPECT_TRUE(text.starts_with(Keys)) << text;
  for (const char* section : {"[first]\n", "[second]\n"}) {
    const std::size_t at = text.find(section);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.find(last, at), std::string::npos) << text;
  }
}

}  // namespace
