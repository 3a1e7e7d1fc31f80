// Play's start of the Windows emulator through Wine, against Wine itself: the stand-in's Windows
// builds in the emulator's folder, beside the stand-in built for this system in another.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "launch/PlayAction.h"
#include "options/CommandLine.h"
#include "options/LaunchOptions.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ReadJsonLines;
using testing_support::ScopedCurrentDirectory;
using testing_support::ScopedEnvironmentVariable;
using testing_support::TempDir;

// Whether this machine runs Wine's 32-bit half, decided as the Windows suites decide it: by
// starting its loader, unless CORVANTA_WINE32 says run or skip.
bool Wine32Runs() {
  const char* mode = std::getenv("CORVANTA_WINE32");
  const std::string chosen = mode != nullptr ? mode : "auto";
  if (chosen == "run") return true;
  if (chosen == "skip") return false;
  return std::system("/usr/lib/wine/wine --version >/dev/null 2>&1") == 0;
}

const bool Runs32 = Wine32Runs();

struct TStandin {
  const char* Name;
  std::string Program;
};

std::vector<TStandin> WindowsStandins() {
  std::vector<TStandin> standins{{"64-bit", WINDOWS_STANDIN_64}};
  if (Runs32 && !std::string(WINDOWS_STANDIN_32).empty())
    standins.push_back({"32-bit", WINDOWS_STANDIN_32});
  else
    std::printf("NOT RUN here: the 32-bit stand-in through Wine (%s)\n",
                Runs32 ? "no i686 mingw-w64 compiler"
                       : "Wine's 32-bit loader does not run, or CORVANTA_WINE32=skip");
  return standins;
}

// A folder as Wine names it to a Windows program: under drive Z:, which is the root.
std::string WindowsName(const fs::path& folder) {
  std::string name = "Z:" + folder.string();
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

bool HasBareLineFeed(const std::string& text) {
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    if (at == 0 || text[at - 1] != '\r') return true;
  return false;
}

class WineStartTest : public ::testing::Test {
 protected:
  TempDir windowsGames, linuxGames, bin, logs;
  // The user's Wine settings, which the launcher hands on as they are: the prefix made for
  // these tests, quiet, without the .NET and HTML engines a new prefix would offer to install.
  ScopedEnvironmentVariable prefix{"WINEPREFIX", WINE_TEST_PREFIX};
  ScopedEnvironmentVariable debug{"WINEDEBUG", "-all"};
  ScopedEnvironmentVariable overrides{"WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d"};
  // Debian's `wine` picks the 32-bit loader whenever it is installed; where the kernel cannot
  // run it, the user's `wine` is the 64-bit one.
  ScopedEnvironmentVariable path{
      "PATH", Runs32 ? std::getenv("PATH") : bin.Path().string() + ":" + std::getenv("PATH")};
  ScopedEnvironmentVariable log{"CORVANTA_STANDIN_LOG", (logs.Path() / "runs.jsonl").string()};

  void SetUp() override {
    if (!Runs32) fs::create_symlink("/usr/lib/wine/wine64", bin.Path() / "wine");
    fs::copy_file(LINUX_STANDIN_PATH, linuxGames.Path() / "corvanta");
  }

  void InstallWindowsStandin(const TStandin& standin) {
    fs::copy_file(standin.Program, windowsGames.Path() / "corvanta.exe",
                  fs::copy_options::overwrite_existing);
  }

  // Starts the emulator as a Play does, in `games`, and gives what it recorded of its start.
  nlohmann::json Run(const fs::path& games, const TLaunchOptions& options) {
    ScopedCurrentDirectory inGames(games);
    auto commandLine = BuildCommandLine(options);
    EXPECT_TRUE(commandLine);
    const auto failure = RunEmulatorAndWait(*commandLine);
    EXPECT_FALSE(failure) << failure->Reason;
    const auto runs = ReadJsonLines(logs.Path() / "runs.jsonl");
    return runs.empty() ? nlohmann::json() : runs.back();
  }
};

TEST_F(WineStartTest, TheWindowsEmulatorGetsTheArgumentsThisSystemsOneGets) {
  const TLaunchOptions choices[] = {
      {.GameIndex = 0, .SampleRateIndex = 1, .ResolutionIndex = 0, .SkipFrameIndex = 0},
      {.GameIndex = 11,
       .SampleRateIndex = 2,
       .ResolutionIndex = 2,
       .SkipFrameIndex = 4,
       .AnalogJoystick = true},
      {.GameIndex = 14,
       .SampleRateIndex = 0,
       .ResolutionIndex = 1,
       .SkipFrameIndex = 2,
       .AnalogJoystick = true},
      {.GameIndex = 6, .SampleRateIndex = 0, .ResolutionIndex = 2, .SkipFrameIndex = 1},
      {.GameIndex = 22, .SampleRateIndex = 2, .ResolutionIndex = 0, .SkipFrameIndex = 3},
  };
  for (const TStandin& standin : WindowsStandins()) {
    InstallWindowsStandin(standin);
    for (const TLaunchOptions& options : choices) {
      SCOPED_TRACE(std::string(standin.Name) + ", game " + std::to_string(options.GameIndex));
      const nlohmann::json onLinux = Run(linuxGames.Path(), options);
      const nlohmann::json throughWine = Run(windowsGames.Path(), options);
      ASSERT_TRUE(onLinux.contains("argv") && throughWine.contains("argv"));
      auto linuxArguments = onLinux["argv"].get<std::vector<std::string>>();
      auto wineArguments = throughWine["argv"].get<std::vector<std::string>>();
      ASSERT_FALSE(linuxArguments.empty() || wineArguments.empty());
      linuxArguments.erase(linuxArguments.begin());
      wineArguments.erase(wineArguments.begin());
      EXPECT_EQ(wineArguments, linuxArguments);
      EXPECT_EQ(throughWine["cwd"], WindowsName(fs::current_path() / windowsGames.Path()));
    }
  }
}

TEST_F(WineStartTest, WhatTheEmulatorStoresThroughWineComesBackAndTheNextStoreKeepsTheFile) {
  for (const TStandin& standin : WindowsStandins()) {
    SCOPED_TRACE(standin.Name);
    InstallWindowsStandin(standin);
    ScopedCurrentDirectory inGames(windowsGames.Path());
    const std::string settingsPath = (windowsGames.Path() / "corvanta.ini").string();
    fs::remove(settingsPath);
    TLaunchOptions options{.GameIndex = 5,
                           .SoundCard = 2,
                           .SampleRateIndex = 2,
                           .SoundEngine = 1,
                           .ResolutionIndex = 1,
                           .SkipFrameIndex = 0,
                           .Rdtsc = true};
    std::optional<TPlayResult> played;
    {
      ScopedEnvironmentVariable set("CORVANTA_STANDIN_SET", "sound.soundcard=5;emulator.keep=1");
      played = PlayGame(options, settingsPath);
    }
    ASSERT_TRUE(played);
    ASSERT_FALSE(played->StartFailure) << played->StartFailure->Reason;
    // The emulator's stores, made by Wine's own profile functions after the launcher's.
    EXPECT_EQ(played->Settings.SoundCard, 5);
    EXPECT_EQ(played->Settings.SampleRate, 44100);
    EXPECT_EQ(played->Settings.XRes, 400);
    EXPECT_EQ(played->Settings.Old2151, 1);
    EXPECT_EQ(played->Settings.Rdtsc, 1);
    const std::string afterGame = ReadFile(settingsPath);
    EXPECT_FALSE(HasBareLineFeed(afterGame)) << afterGame;
    EXPECT_NE(afterGame.find("keep=1\r\n"), std::string::npos) << afterGame;

    // The next Play stores into Wine's file as it stands: its line ends, its other lines.
    options.SoundCard = 3;
    options.Vsync = true;
    ScopedEnvironmentVariable noWriteBack("CORVANTA_STANDIN_NO_WRITEBACK", "1");
    played = PlayGame(options, settingsPath);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->Settings.SoundCard, 3);
    EXPECT_EQ(played->Settings.Vsync, 1);
    const std::string afterStore = ReadFile(settingsPath);
    EXPECT_FALSE(HasBareLineFeed(afterStore)) << afterStore;
    EXPECT_NE(afterStore.find("keep=1\r\n"), std::string::npos) << afterStore;
    EXPECT_NE(afterStore.find("samplerate=44100\r\n"), std::string::npos) << afterStore;
  }
}

TEST_F(WineStartTest, TheWaitForAGameUnderWineTakesNoProcessorTime) {
  InstallWindowsStandin(WindowsStandins().front());
  ScopedEnvironmentVariable sleep("CORVANTA_STANDIN_SLEEP_MS", "2000");
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  Run(windowsGames.Path(),
      {.GameIndex = 1, .SampleRateIndex = 0, .ResolutionIndex = 0, .SkipFrameIndex = 0});
  getrusage(RUSAGE_SELF, &after);
  const auto microseconds = [](const rusage& usage) {
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
  };
  // A start and a blocked wait: far below what polling through two seconds would cost.
  EXPECT_LT(microseconds(after) - microseconds(before), 50000L);
}

// Each start that Wine would fail on, writing its reason only to the launcher's standard error,
// is told in the launcher's own words before Wine starts: Wine itself is asked first, so that
// the launcher refuses nothing Wine would have run.
TEST_F(WineStartTest, WhatWineWouldFailOnIsSaidBeforeWineStarts) {
  const TStandin standin = WindowsStandins().front();
  const std::string whole = ReadFile(standin.Program);
  struct TCase {
    const char* What;
    std::string Folder;  // inside the Windows games folder
    std::string Program;
    std::string Reason;
  } cases[] = {
      {"a download cut after 200 bytes", "cut", whole.substr(0, 200),
       "is damaged: its headers point past the end of the file (200 bytes)"},
      {"a program for ARM64 processors", "arm64",
       [&] {
         std::string program = whole;
         const std::size_t pe = program.find(std::string("PE\0\0", 4));
         program[pe + 4] = 0x64;
         program[pe + 5] = static_cast<char>(0xAA);
         return program;
       }(),
       "is a Windows program for ARM64 processors, which Wine cannot run on this machine"},
      {"a folder name with a character Windows forbids", "my|games", whole,
       "the name \"my|games\" holds '|', which Windows does not allow in names"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path games = windowsGames.Path() / c.Folder;
    fs::create_directory(games);
    testing_support::WriteFile(games / "corvanta.exe", c.Program);
    const std::string wine = "wine '" + (games / "corvanta.exe").string() + "' >/dev/null 2>&1";
    EXPECT_NE(std::system(wine.c_str()), 0) << "Wine itself runs it";

    ScopedCurrentDirectory inGames(games);
    const auto failure = RunEmulatorAndWait(*BuildCommandLine(
        {.GameIndex = 0, .SampleRateIndex = 1, .ResolutionIndex = 0, .SkipFrameIndex = 0}));
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->Reason.find(c.Reason), std::string::npos) << failure->Reason;
    EXPECT_NE(failure->Reason.find((games / "corvanta.exe").string()), std::string::npos)
        << failure->Reason;
  }
  EXPECT_TRUE(ReadJsonLines(logs.Path() / "runs.jsonl").empty());
}

// What only Wine knows it says in its first line, which the box then shows.
TEST_F(WineStartTest, AStartWineCannotMakeShowsWinesOwnReason) {
  InstallWindowsStandin(WindowsStandins().front());
  testing_support::WriteFile(logs.Path() / "not-a-prefix", "");
  ScopedEnvironmentVariable unusable("WINEPREFIX", (logs.Path() / "not-a-prefix").string());
  ScopedCurrentDirectory inGames(windowsGames.Path());
  const auto failure = RunEmulatorAndWait(*BuildCommandLine(
      {.GameIndex = 0, .SampleRateIndex = 1, .ResolutionIndex = 0, .SkipFrameIndex = 0}));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Reason, "Wine could not start " +
                                 (fs::current_path() / "corvanta.exe").string() +
                                 ": wine: cannot use directory " +
                                 (logs.Path() / "not-a-prefix").string() + " : Not a directory");
}

}  // namespace
