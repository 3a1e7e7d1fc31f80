/*
 * Tests how Play decides what to start when the emulator may be a Windows build: finding
 * corvanta.exe in any letter case, reading its PE header, judging from a Wine loader's ELF class
 * whether 32-bit programs can run, and planning the start or refusing it. The tests build tiny
 * files by hand with only the header bytes the checks read, then point the current folder and PATH
 * at temporary folders. A refused PlanProgramStart leaves its reason in the last error, which
 * SystemErrorMessage turns into the words checked here. Other tests cover relaying Wine's standard
 * error and the ownership of the Wine prefix.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "launch/PlayAction.h"
#include "platform/SystemError.h"
#include "platform/linux/ServiceErrors.h"
#include "platform/linux/process/ExecutableSearch.h"
#include "platform/linux/process/ProgramStart.h"
#include "platform/linux/process/WindowsProgram.h"
#include "platform/linux/process/WineLoader.h"
#include "platform/win32api.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace platform_linux;
using testing_support::ScopedCurrentDirectory;
using testing_support::ScopedEnvironmentVariable;
using testing_support::TempDir;

// The default mode lets the owner run the file, and it is applied after writing, so it replaces
// whatever mode the file was created with.
void Write(const fs::path& path, const std::string& bytes,
           fs::perms permissions = fs::perms::owner_all) {
  std::ofstream(path, std::ios::binary) << bytes;
  fs::permissions(path, permissions);
}

// The head of a Windows program: the DOS header pointing at a PE header for `machine`.
std::string WindowsProgram(std::uint16_t machine) {
  // 128 bytes: "MZ", then the offset of the PE header at 0x3C (here 0x40), then "PE\0\0" and the
  // machine stored low byte first; for example, 0x8664 becomes 0x64 at 0x44 and 0x86 at 0x45.
  std::string bytes(0x80, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  bytes[0x3C] = 0x40;
  bytes.replace(0x40, 4, std::string("PE\0\0", 4));
  bytes[0x44] = static_cast<char>(machine & 0xFF);
  bytes[0x45] = static_cast<char>(machine >> 8);
  return bytes;
}

// The identification of an ELF program of one class, which is all the loader rule reads.
std::string ElfProgram(unsigned char elfClass) {
  // 64 bytes in all: the four identifying bytes, the class byte (1 for 32-bit, 2 for 64-bit) and
  // zeros.
  std::string bytes =
      "\x7f"
      "ELF";
  bytes += static_cast<char>(elfClass);
  bytes += std::string(59, '\0');
  return bytes;
}

const std::string Elf32 = ElfProgram(1), Elf64 = ElfProgram(2);

// Gives nothing when the search found nothing, so cases can compare an optional path directly.
std::optional<std::string> FoundPath(const TProgramSearch& search) {
  if (!search.Found) return std::nullopt;
  return search.Found->Path;
}

// Gives nothing for a file that ReadWindowsProgram does not take as a Windows program.
std::optional<TWindowsMachine> MachineOf(const fs::path& program) {
  const auto facts = ReadWindowsProgram(OpenProgramFile(program.string()));
  if (!facts) return std::nullopt;
  return facts->Machine;
}

// A Windows program whose headers promise a section table or data that the file does not hold:
// the head of a real program, cut short.
std::string CutWindowsProgram(std::uint16_t sections, std::uint16_t optionalHeaderSize) {
  // The two fields are the section count at 0x46 and the optional header size at 0x54. The section
  // table then begins at 0x58 plus that size, in a file still only 128 bytes long; for example, 3
  // sections of 40 bytes would need bytes up to 0x58 + 120 = 208.
  std::string bytes = WindowsProgram(0x8664);
  bytes[0x46] = static_cast<char>(sections & 0xFF);
  bytes[0x47] = static_cast<char>(sections >> 8);
  bytes[0x54] = static_cast<char>(optionalHeaderSize & 0xFF);
  bytes[0x55] = static_cast<char>(optionalHeaderSize >> 8);
  return bytes;
}

// With two differently cased matches, "CORVANTA.exe" comes before "Corvanta.exe" in byte order
// because 'O' (0x4F) sorts before 'o' (0x6F). The last case holds only near misses, so nothing is
// found.
TEST(FindWindowsProgram, MatchesTheNameWithTheExtensionInAnyCaseAndNothingElse) {
  struct TCase {
    std::vector<std::string> Files;
    std::string Found;  // empty: none
  } cases[] = {
      {{"corvanta.exe"}, "corvanta.exe"},
      {{"CORVANTA.EXE"}, "CORVANTA.EXE"},
      {{"Corvanta.Exe", "corvanta.exe"}, "corvanta.exe"},  // the exact name first
      {{"Corvanta.exe", "CORVANTA.exe"}, "CORVANTA.exe"},  // else the first in byte order
      {{"corvanta", "corvanta.exe.bak", "corvanta.ex", "xcorvanta.exe"}, ""},
  };
  for (const TCase& c : cases) {
    TempDir folder;
    for (const std::string& file : c.Files) Write(folder.Path() / file, "MZ");
    const auto found = FoundPath(FindWindowsProgram("corvanta", {folder.Path().string()}));
    SCOPED_TRACE(c.Files.front());
    if (c.Found.empty()) {
      EXPECT_FALSE(found);
    } else {
      EXPECT_EQ(found, (folder.Path() / c.Found).string());
    }
  }
}

// The directory named CORVANTA.EXE in the first folder is skipped, the second folder wins over the
// third, and "/nonexistent" is never reached.
TEST(FindWindowsProgram, TakesTheFirstFolderAndPassesOverDirectories) {
  TempDir first, second, third;
  fs::create_directory(first.Path() / "CORVANTA.EXE");
  Write(second.Path() / "Corvanta.exe", "MZ");
  Write(third.Path() / "corvanta.exe", "MZ");
  EXPECT_EQ(FoundPath(FindWindowsProgram("corvanta", {first.Path().string(), second.Path().string(),
                                                      third.Path().string(), "/nonexistent"})),
            (second.Path() / "Corvanta.exe").string());
  // A name that holds a folder part finds nothing, even where a matching file is present.
  EXPECT_FALSE(FindWindowsProgram("sub/corvanta", {second.Path().string()}).Found);
}

TEST(ReadWindowsProgram, ReadsTheProcessorFromThePeHeader) {
  TempDir folder;
  const fs::path program = folder.Path() / "program.exe";
  struct TCase {
    std::string Bytes;
    std::optional<TWindowsMachine> Machine;
  } cases[] = {
      {WindowsProgram(0x014C), TWindowsMachine::X86},
      {WindowsProgram(0x8664), TWindowsMachine::X64},
      {WindowsProgram(0xAA64), TWindowsMachine::Other},
      {"MZ", std::nullopt},                                             // cut short
      {WindowsProgram(0x014C).replace(0x3C, 1, "\x7f"), std::nullopt},  // header past the end
      {WindowsProgram(0x014C).replace(0x40, 2, "NE"), std::nullopt},    // a 16-bit program
      {Elf64, std::nullopt},
      {"#!/bin/sh\n", std::nullopt},
      {"", std::nullopt},
  };
  // One file is rewritten for each case; the message prints the first four bytes to tell the cases
  // apart.
  for (const TCase& c : cases) {
    Write(program, c.Bytes);
    EXPECT_EQ(MachineOf(program), c.Machine) << c.Bytes.substr(0, 4);
  }
  // Not a regular file: never opened, so never waited on.
  ASSERT_EQ(::mkfifo((folder.Path() / "fifo.exe").c_str(), 0600), 0);
  EXPECT_FALSE(MachineOf(folder.Path() / "fifo.exe"));
}

// FileSize must always be the length written, whether or not the headers fit.
TEST(ReadWindowsProgram, TellsAProgramCutShortFromAWholeOne) {
  TempDir folder;
  const fs::path program = folder.Path() / "program.exe";
  struct TCase {
    const char* What;
    std::string Bytes;
    bool Whole;
  } cases[] = {
      {"headers that end within the file", WindowsProgram(0x8664), true},
      {"an optional header past the end", CutWindowsProgram(0, 0xF0), false},
      {"a section table past the end", CutWindowsProgram(3, 0), false},
      {"a section's data past the end",
       [] {
         // One section and no optional header, so the 40-byte section entry starts at 0x58.
         std::string bytes = CutWindowsProgram(1, 0);
         // 0x58 + 40 + 8 = 136 bytes; the entry's data size (offset 16) and data position (offset
         // 20) then claim bytes 127 to 142.
         bytes.resize(0x58 + 40 + 8, '\0');
         bytes[0x58 + 16] = 0x10;  // 16 bytes of data ...
         bytes[0x58 + 20] = 0x7F;  // ... at 127, of a file 136 bytes long
         return bytes;
       }(),
       false},
  };
  for (const TCase& c : cases) {
    Write(program, c.Bytes);
    const auto facts = ReadWindowsProgram(OpenProgramFile(program.string()));
    ASSERT_TRUE(facts) << c.What;
    EXPECT_EQ(facts->Whole, c.Whole) << c.What;
    EXPECT_EQ(facts->FileSize, c.Bytes.size()) << c.What;
  }
}

// The shapes in which Wine is installed, and whether 32-bit programs can run in each.
TEST(WineRuns32BitPrograms, FindsTheThirtyTwoBitLoaderAsWineDoes) {
  struct TCase {
    const char* What;
    std::vector<std::pair<std::string, std::string>> Files;  // name in the folder, contents
    bool Runs32;
  } cases[] = {
      {"a 32-bit loader", {{"wine", Elf32}}, true},
      {"a 64-bit Wine's loader without its 32-bit half", {{"wine64", Elf64}}, false},
      {"a 64-bit Wine's loader beside its 32-bit half", {{"wine64", Elf64}, {"wine", Elf32}}, true},
      {"one 64-bit loader for both", {{"wine", Elf64}}, true},
      {"a distribution's script naming an installed 32-bit loader",
       {{"wine", "#!/bin/sh\nwine32=@/lib32/wine\nwine64=@/wine64\nexec $wine32 \"$@\"\n"},
        {"lib32/wine", Elf32},
        {"wine64", Elf64}},
       true},
      {"the same script where the 32-bit loader is missing",
       {{"wine", "#!/bin/sh\nwine32=@/lib32/wine\nwine64=@/wine64\nexec $wine64 \"$@\"\n"},
        {"wine64", Elf64}},
       false},
      {"a script that names no loader",
       {{"wine", "#!/bin/sh\nexec wine-development \"$@\"\n"}},
       true},
  };
  // Each case gets its own folder. The '@' in the scripts stands for that folder, and the lib32
  // subfolder is made for the script cases.
  for (const TCase& c : cases) {
    TempDir folder;
    fs::create_directory(folder.Path() / "lib32");
    // The structured binding copies each pair, so replacing '@' changes only the copy that is
    // written, never the case itself.
    for (auto [name, contents] : c.Files) {
      for (std::size_t at; (at = contents.find('@')) != std::string::npos;)
        contents.replace(at, 1, folder.Path().string());
      Write(folder.Path() / name, contents);
    }
    // The command on PATH is a link to the loader, as distributions install it.
    TempDir bin;
    const std::string loader = c.Files.front().first;
    // The link points at the first file listed. With "wine64" beside a 32-bit "wine", the answer
    // depends on what lies next to the loader and not on the link alone.
    fs::create_symlink(folder.Path() / loader, bin.Path() / "wine");
    EXPECT_EQ(WineRuns32BitPrograms((bin.Path() / "wine").string()), c.Runs32) << c.What;
  }
}

class ProgramStartTest : public ::testing::Test {
 protected:
  TempDir games, bin;
  // Members start in declaration order, so both temporary folders exist before the current folder
  // and PATH are switched to them, and both are restored first when the fixture ends.
  ScopedCurrentDirectory inGames{games.Path()};
  ScopedEnvironmentVariable path{"PATH", bin.Path().string()};
  // The first element is the emulator's name that gets looked up; everything after it, the empty
  // argument included, must be passed on in order.
  const std::vector<std::string> commandLine{"corvanta", "SDI", "", "-r", "11025", "-joy"};

  // Built from the current folder rather than from games.Path(), so the expected paths match the
  // form the planner reports.
  std::string Games(const std::string& name) const { return (fs::current_path() / name).string(); }
  void InstallWine(const std::string& loader) { Write(bin.Path() / "wine", loader); }

  // The last error and its words, after a start that gave nothing.
  void ExpectRefused(int code, const std::string& wordsNamed) {
    ASSERT_FALSE(PlanProgramStart(commandLine));
    EXPECT_EQ(static_cast<int>(GetLastError()), code);
    const std::string message = SystemErrorMessage(GetLastError());
    // Each refusal must name the Windows program's full path as well as its own reason.
    EXPECT_NE(message.find(Games("corvanta.exe")), std::string::npos) << message;
    EXPECT_NE(message.find(wordsNamed), std::string::npos) << message;
  }
};

// The native script is chosen even though a runnable 32-bit Windows program and a 32-bit Wine are
// both present, and it gets the command line unchanged.
TEST_F(ProgramStartTest, AProgramForThisSystemWinsOverTheWindowsOne) {
  Write(games.Path() / "corvanta", "#!/bin/sh\n");
  Write(games.Path() / "corvanta.exe", WindowsProgram(0x014C));
  InstallWine(Elf32);
  const auto start = PlanProgramStart(commandLine);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->Program.Path, Games("corvanta"));
  EXPECT_EQ(start->Arguments, commandLine);
}

TEST_F(ProgramStartTest, TheWindowsProgramRunsThroughTheWineOnPath) {
  Write(games.Path() / "Corvanta.EXE", WindowsProgram(0x014C));
  InstallWine(Elf32);
  const auto start = PlanProgramStart(commandLine);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->Program.Path, (bin.Path() / "wine").string());
  // Wine runs with the program's path as its first argument, followed by the original arguments
  // after the emulator's name.
  std::vector<std::string> expected{"wine", Games("Corvanta.EXE")};
  expected.insert(expected.end(), commandLine.begin() + 1, commandLine.end());
  EXPECT_EQ(start->Arguments, expected);
}

// The .exe is looked for only in the current folder, so one that sits only on PATH leaves the
// start refused with ENOENT.
TEST_F(ProgramStartTest, AWindowsProgramOnPathOnlyIsNotLookedFor) {
  Write(bin.Path() / "corvanta.exe", WindowsProgram(0x8664));
  InstallWine(Elf64);
  EXPECT_FALSE(PlanProgramStart(commandLine));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
}

TEST_F(ProgramStartTest, SaysWhatIsMissingOrWrong) {
  Write(games.Path() / "corvanta.exe", "#!/bin/sh\nexit 0\n");
  InstallWine(Elf64);
  ExpectRefused(ErrorNotWindowsProgram, "is not a Windows program");

  Write(games.Path() / "corvanta.exe", WindowsProgram(0x8664));
  fs::remove(bin.Path() / "wine");
  ExpectRefused(ErrorWineMissing, "install Wine (the package wine)");

  Write(games.Path() / "corvanta.exe", WindowsProgram(0x014C));
  Write(bin.Path() / "wine64", Elf64);
  fs::create_symlink(bin.Path() / "wine64", bin.Path() / "wine");
  ExpectRefused(ErrorWine32Missing,
                "dpkg --add-architecture i386, apt update, then apt install wine32:i386");
}

// What Wine would fail on by itself, written only to its standard error, is said before it starts.
TEST_F(ProgramStartTest, SaysBeforeWineStartsWhatWineWouldFailOn) {
  // CutWindowsProgram gives 128 bytes, which is why the message states that size.
  InstallWine(Elf64);
  Write(games.Path() / "corvanta.exe", CutWindowsProgram(4, 0xF0));
  ExpectRefused(ErrorWindowsProgramCut,
                "is damaged: its headers point past the end of the file (128 bytes)");

  Write(games.Path() / "corvanta.exe", WindowsProgram(0xAA64));
  ExpectRefused(ErrorWindowsProgramForOtherMachine,
                "a Windows program for ARM64 processors, which Wine cannot run");
  // A machine code with no name is reported in hex.
  Write(games.Path() / "corvanta.exe", WindowsProgram(0x5064));
  ExpectRefused(ErrorWindowsProgramForOtherMachine, "machine code 0x5064");
}

// The launcher's standard error, written to a file while it lives.
class CapturedStandardError {
 public:
  // The original standard error is kept in saved_ so Restore can put it back.
  CapturedStandardError() : saved_(::dup(STDERR_FILENO)) {
    // The O_TMPFILE file has no name and disappears once its last descriptor closes, which is
    // after the dup2 below and the restore.
    const int file = ::open(folder_.Path().c_str(), O_TMPFILE | O_RDWR, 0600);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
  }
  ~CapturedStandardError() { Restore(); }
  // What was written, once it is `expected` or has stopped growing for a while: the relay
  // writes on a thread of its own, after the game may have ended.
  std::string Text(const std::string& expected) {
    // Up to 200 rounds of 10 ms, about two seconds, stop early once the text matches.
    for (int round = 0; round < 200 && Written() != expected; ++round)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Restore();
    return text_;
  }

 private:
  // pread reads from offset 0 without moving the shared file position, so writers keep appending.
  // It reads at most 64 KiB.
  static std::string Written() {
    std::string text(1 << 16, '\0');
    const ssize_t count = ::pread(STDERR_FILENO, text.data(), text.size(), 0);
    return text.substr(0, count < 0 ? 0 : static_cast<std::size_t>(count));
  }
  // saved_ set to -1 makes a second call, such as the one in the destructor, do nothing and keeps
  // the text read first.
  void Restore() {
    if (saved_ < 0) return;
    text_ = Written();
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  TempDir folder_;
  int saved_;
  std::string text_;
};

// Wine's standard error reaches the launcher's unchanged; where Wine ends at once after a line of
// its own, that line is the reason the start failed.
TEST(WineErrorRelay, RelaysEverythingAndKeepsWinesReasonForAFailureAtOnce) {
  struct TCase {
    const char* What;
    const char* Wine;  // what the `wine` on PATH does
    std::string Output;
    std::optional<std::string> Failure;
  } cases[] = {
      {"Wine that cannot load the program",
       "printf 'before\\nwine: could not load kernel32.dll, status c0000135\\n' >&2; exit 1",
       "before\nwine: could not load kernel32.dll, status c0000135\n",
       ": wine: could not load kernel32.dll, status c0000135"},
      {"a game that ran and said things, some in Wine's words",
       "printf 'wine: created the configuration directory\\nplaying\\nwine: fixme\\n' >&2",
       "wine: created the configuration directory\nplaying\nwine: fixme\n", std::nullopt},
      {"a game that failed without a word of Wine's", "echo 'no sound card' >&2; exit 3",
       "no sound card\n", std::nullopt},
  };
  // A failure is expected only where the script exits nonzero after a line that begins "wine:".
  // Exiting 0 after such lines, or exiting 3 without one, expects none.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TempDir games, bin;
    Write(games.Path() / "corvanta.exe", WindowsProgram(0x8664));
    Write(bin.Path() / "wine", std::string("#!/bin/sh\n") + c.Wine + "\n");
    ScopedCurrentDirectory inGames(games.Path());
    ScopedEnvironmentVariable path("PATH", bin.Path().string());
    std::optional<TStartFailure> failure;
    // Capture starts before the run, so nothing the relay writes is missed.
    CapturedStandardError standardError;
    TCommandLine commandLine;
    ASSERT_TRUE(commandLine.Append("corvanta SDI"));
    failure = RunEmulatorAndWait(commandLine);
    EXPECT_EQ(standardError.Text(c.Output), c.Output);
    if (c.Failure) {
      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->Reason, "Wine could not start " +
                                     (fs::current_path() / "corvanta.exe").string() + *c.Failure);
    } else {
      EXPECT_FALSE(failure) << failure->Reason;
    }
  }
}

TEST(ProgramStartWine, NamesThePartOfThePathWineCannotOpen) {
  // Each of the seven characters gets its own folder. The "wine" on PATH is a 64-bit loader, so
  // the refusal can only come from the name check.
  for (const char forbidden : std::string("|\"?*<>\\")) {
    TempDir top;
    const fs::path games = top.Path() / (std::string("my") + forbidden + "games");
    fs::create_directory(games);
    Write(games / "corvanta.exe", WindowsProgram(0x8664));
    TempDir bin;
    Write(bin.Path() / "wine", Elf64);
    ScopedCurrentDirectory inGames(games);
    ScopedEnvironmentVariable path("PATH", bin.Path().string());
    ASSERT_FALSE(PlanProgramStart({"corvanta", "SDI"})) << forbidden;
    EXPECT_EQ(static_cast<int>(GetLastError()), ErrorPathNotForWine);
    EXPECT_EQ(SystemErrorMessage(GetLastError()),
              (games / "corvanta.exe").string() + " cannot be started through Wine: the name \"my" +
                  forbidden + "games\" holds '" + forbidden +
                  "', which Windows does not allow in names; rename it");
  }
}

TEST_F(ProgramStartTest, AWinePrefixOfAnotherUserIsNamedBeforeWineRefusesIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving the prefix to another user needs root";
  InstallWine(Elf64);
  Write(games.Path() / "corvanta.exe", WindowsProgram(0x8664));
  TempDir prefix;
  // The prefix goes to uid 3000, which is not the user running the test.
  ASSERT_EQ(::chown(prefix.Path().c_str(), 3000, 3000), 0);
  {
    ScopedEnvironmentVariable winePrefix("WINEPREFIX", prefix.Path().string());
    ExpectRefused(ErrorWinePrefixOfOtherUser,
                  "its prefix " + prefix.Path().string() + " belongs to another user");
  }
  // Without WINEPREFIX, Wine's default prefix in the user's home.
  TempDir home;
  fs::create_directory(home.Path() / ".wine");
  ASSERT_EQ(::chown((home.Path() / ".wine").c_str(), 3000, 3000), 0);
  ScopedEnvironmentVariable unset("WINEPREFIX", std::nullopt);
  ScopedEnvironmentVariable homeVariable("HOME", home.Path().string());
  ExpectRefused(ErrorWinePrefixOfOtherUser, (home.Path() / ".wine").string());
  // Once the default prefix is given back to the running user, the same start is planned.
  ASSERT_EQ(::chown((home.Path() / ".wine").c_str(), ::getuid(), ::getgid()), 0);
  EXPECT_TRUE(PlanProgramStart(commandLine));
}

}  // namespace
