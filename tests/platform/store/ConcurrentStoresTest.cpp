// Several programs storing into one settings file at the same moment, as two launchers in one
// folder and the emulator do: no store tears the file or loses another's key, on the path that
// replaces the file by a rename and on the one that overwrites it in place.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/SystemError.h"
#include "platform/win32api.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Rounds of each writer; each round is one or two whole stores.
constexpr int Rounds = 1500;

const std::string EmulatorsFile =
    "; written by the emulator\n"
    "[sound]\nsoundcard=0\nsamplerate=22050\n"
    "[screen]\nxres=320\n"
    "[keys]\nup=72\ndown=80\nleft=75\nright=77\n"
    "[stats]\nplays=0\n";

bool Store(const fs::path& file, const char* section, const char* key, const std::string& value) {
  return WritePrivateProfileStringA(section, key, value.c_str(), file.c_str()) != 0;
}

// Exit codes of the writers: 0 when every store succeeded and every read found its key.
enum WriterResult { AllStored = 0, StoreRefused = 1, KeyLost = 2 };

int FirstLauncher(const fs::path& file) {
  for (int round = 0; round < Rounds; ++round)
    if (!Store(file, "sound", "soundcard", round % 2 ? "-1" : "5")) return StoreRefused;
  return AllStored;
}

int SecondLauncher(const fs::path& file) {
  for (int round = 0; round < Rounds; ++round) {
    if (!Store(file, "sound", "samplerate", round % 2 ? "11025" : "44100")) return StoreRefused;
    if (!Store(file, "screen", "xres", round % 2 ? "400" : "640")) return StoreRefused;
  }
  return AllStored;
}

// The emulator counts its plays: only it writes the key, so a store of another program that
// read the file before an increment and wrote after it would lose that increment.
int Emulator(const fs::path& file) {
  for (int round = 0; round < Rounds; ++round) {
    char text[32];
    const DWORD length =
        GetPrivateProfileStringA("stats", "plays", "", text, sizeof text, file.c_str());
    int plays = -1;
    const auto parsed = std::from_chars(text, text + length, plays);
    if (length == 0 || parsed.ec != std::errc() || parsed.ptr != text + length || plays != round)
      return KeyLost;
    if (!Store(file, "stats", "plays", std::to_string(plays + 1))) return StoreRefused;
  }
  return AllStored;
}

int RunWriters(const fs::path& file) {
  std::vector<pid_t> writers;
  for (const auto& writer :
       std::vector<std::function<int(const fs::path&)>>{FirstLauncher, SecondLauncher, Emulator}) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(writer(file));
    writers.push_back(child);
  }
  int worst = AllStored;
  for (const pid_t writer : writers) {
    int status = 0;
    if (writer < 0 || ::waitpid(writer, &status, 0) != writer || !WIFEXITED(status)) return -1;
    worst = std::max(worst, WEXITSTATUS(status));
  }
  return worst;
}

const std::string Expected =
    "; written by the emulator\n"
    "[sound]\nsoundcard=-1\nsamplerate=11025\n"
    "[screen]\nxres=400\n"
    "[keys]\nup=72\ndown=80\nleft=75\nright=77\n"
    "[stats]\nplays=" +
    std::to_string(Rounds) + "\n";

TEST(ConcurrentStores, NothingIsTornOrLostWhenTheFileIsReplacedByRenames) {
  testing_support::TempDir directory;
  const fs::path file = directory / "corvanta.ini";
  WriteFile(file, EmulatorsFile);
  EXPECT_EQ(RunWriters(file), AllStored);
  EXPECT_EQ(ReadFile(file), Expected);
  // No temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(directory.Path()), fs::directory_iterator()), 1);
}

// A second name makes every store overwrite the one file in place.
TEST(ConcurrentStores, NothingIsTornOrLostWhenTheFileIsOverwrittenInPlace) {
  testing_support::TempDir directory;
  const fs::path file = directory / "corvanta.ini";
  WriteFile(file, EmulatorsFile);
  fs::create_hard_link(file, directory / "shared.ini");
  EXPECT_EQ(RunWriters(file), AllStored);
  EXPECT_EQ(ReadFile(file), Expected);
  EXPECT_EQ(fs::hard_link_count(file), 2u);
  EXPECT_EQ(ReadFile(directory / "shared.ini"), Expected);
}

// A program that takes the file's lock (or its folder's) and never lets go holds up a store and
// a read only so long: both then go on without the lock, and the store is made.
TEST(ConcurrentStores, ALockThatIsNeverReleasedDelaysTheStoreAndTheReadButStopsNeither) {
  testing_support::TempDir directory;
  const fs::path file = directory / "corvanta.ini";
  WriteFile(file, EmulatorsFile);
  const int folder = ::open(directory.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(::flock(folder, LOCK_EX), 0);
  // A lock of this file description, so that it conflicts with this process's own stores: a
  // read lock, which anyone who may read the file can take.
  const int held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  struct flock whole {};
  whole.l_type = F_RDLCK;
  whole.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &whole), 0);

  // The store runs on a thread of its own, as a Play does.
  auto store = std::async(std::launch::async, [&] {
    const bool stored = Store(file, "sound", "soundcard", "3");
    const DWORD error = GetLastError();
    char text[32];
    const DWORD length =
        GetPrivateProfileStringA("sound", "soundcard", "", text, sizeof text, file.c_str());
    return std::tuple(stored, error, std::string(text, length));
  });
  if (store.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ::close(held);  // lets the store through, so that the test ends
    ::close(folder);
    FAIL() << "the store still waits for the lock";
  }
  const auto [stored, error, read] = store.get();
  EXPECT_TRUE(stored) << SystemErrorMessage(error);
  EXPECT_EQ(read, "3");
  std::string expected = EmulatorsFile;
  expected.replace(expected.find("soundcard=0"), 11, "soundcard=3");
  EXPECT_EQ(ReadFile(file), expected);
  ::close(held);
  ::close(folder);
}

}  // namespace
