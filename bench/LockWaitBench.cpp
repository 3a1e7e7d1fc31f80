// How long another program's lock holds up a Play: its stores and its reloads together, behind a
// write lock a hung program never lets go and behind another reader's lock that two launchers
// meet while storing at once; a game of a given length runs between the stores and the reloads.
// Each benchmark runs in a fresh file (its own inode), so each first Play meets the lock anew;
// the time counted is the Play's own, the game's sleep left out (manual time).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32api.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

constexpr int Options = 8;

std::vector<fs::path>& Leftovers() {
  static std::vector<fs::path> folders;
  return folders;
}

fs::path FreshFile() {
  static int count = 0;
  const fs::path folder =
      fs::temp_directory_path() /
      ("lock-wait-bench-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
  fs::create_directories(folder);
  std::ofstream(folder / "corvanta.ini") << "[keys]\nup=72\n";
  // A second name, so that every store overwrites the one file and the lock stays in its way.
  fs::create_hard_link(folder / "corvanta.ini", folder / "shared.ini");
  return folder / "corvanta.ini";
}

// A child that holds a record lock on the whole file until it is killed.
pid_t HoldLock(const fs::path& file, short type) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(file.c_str(), type == F_WRLCK ? O_RDWR : O_RDONLY);
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0) ::_exit(1);
    [[maybe_unused]] const bool told = ::write(ready[1], "h", 1) == 1;
    for (;;) ::pause();
  }
  char byte;
  ::close(ready[1]);
  [[maybe_unused]] const bool held = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  return child;
}

void Release(pid_t holder) {
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
}

void Stores(const fs::path& file, const char* section, int play) {
  for (int option = 0; option < Options; ++option) {
    const std::string key = "option" + std::to_string(option);
    const std::string value = std::to_string(play * 10 + option);
    WritePrivateProfileStringA(section, key.c_str(), value.c_str(), file.c_str());
  }
}

void Reloads(const fs::path& file, const char* section) {
  for (int option = 0; option < Options; ++option) {
    const std::string key = "option" + std::to_string(option);
    char text[32];
    GetPrivateProfileStringA(section, key.c_str(), "", text, sizeof text, file.c_str());
  }
}

// Plays behind a hung program's write lock, each with a game of range(0) ms; the first Play of
// the run meets the lock anew. Each Play runs on a thread of its own, as nothing is carried in
// a thread.
void BM_PlaysBehindAHungWriteLock(benchmark::State& state) {
  const fs::path file = FreshFile();
  const pid_t holder = HoldLock(file, F_WRLCK);
  int play = 0;
  for (auto _ : state) {
    TClock::duration delayed{};
    std::thread([&] {
      const auto start = TClock::now();
      Stores(file, "game", play++);
      delayed = TClock::now() - start;
      std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
      const auto reload = TClock::now();
      Reloads(file, "game");
      delayed += TClock::now() - reload;
    }).join();
    state.SetIterationTime(std::chrono::duration<double>(delayed).count());
  }
  Release(holder);
  // Left until the end: a file made later must not take this one's inode, which the lock's
  // memory of held-on files still names.
  Leftovers().push_back(file.parent_path());
}
BENCHMARK(BM_PlaysBehindAHungWriteLock)
    ->Arg(100)
    ->Arg(5000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Two launchers, each playing range(0) Plays at once behind another program's read lock: the
// time of all the Plays of both, and every Play's share of it.
void BM_TwoLaunchersBehindAReadersLock(benchmark::State& state) {
  const int plays = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const fs::path file = FreshFile();
    const pid_t reader = HoldLock(file, F_RDLCK);
    const auto start = TClock::now();
    pid_t launchers[2];
    for (int which = 0; which < 2; ++which) {
      launchers[which] = ::fork();
      if (launchers[which] == 0) {
        const char* section = which == 0 ? "first" : "second";
        for (int play = 0; play < plays; ++play) {
          Stores(file, section, play);
          Reloads(file, section);
        }
        ::_exit(0);
      }
    }
    for (const pid_t launcher : launchers) ::waitpid(launcher, nullptr, 0);
    state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
    Release(reader);
    fs::remove_all(file.parent_path());
  }
  state.counters["per_play_ms"] = benchmark::Counter(1000.0 * state.iterations() / (2.0 * plays),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TwoLaunchersBehindAReadersLock)
    ->Arg(600)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const fs::path& folder : Leftovers()) fs::remove_all(folder);
}
