// The profile services on real files: what reaches the disk, and what is refused.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/SystemError.h"
#include "platform/linux/ServiceErrors.h"
#include "platform/win32api.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The 1024-byte buffer caps a read at 1023 characters, and the returned length marks the end, so a
// value with a NUL byte is cut there.
std::string Read(const char* section, const char* key, const std::string& path,
                 const char* fallback = "") {
  char buffer[1024];
  const DWORD length =
      GetPrivateProfileStringA(section, key, fallback, buffer, sizeof buffer, path.c_str());
  return std::string(buffer, length);
}

BOOL Write(const char* section, const char* key, const char* value, const std::string& path) {
  return WritePrivateProfileStringA(section, key, value, path.c_str());
}

// Keeps the permission, setuid, setgid and sticky bits; a failed stat records a test failure and
// gives 0.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// The file is not made here: each test decides whether it exists and what it holds.
class ProfileApi : public testing::Test {
 protected:
  testing_support::TempDir directory;
  std::string file = (directory / "corvanta.ini").string();

  // Nothing but the named entries: no temporary file stays behind.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.Path()))
      names.push_back(entry.path().filename().string());
    // Sorted, so the comparison does not depend on the folder's order.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ProfileApi, AMissingFileReadsAsTheDefaultAndIsNotCreated) {
  SetLastError(0);
  // The default's trailing spaces and tab are dropped, and the missing file leaves ENOENT as the
  // last error.
  EXPECT_EQ(Read("sound", "soundcard", file, "dflt \t "), "dflt");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
  // A null default reads as empty.
  EXPECT_EQ(Read("sound", "soundcard", file, nullptr), "");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ProfileApi, ReadCopiesAtMostSizeMinusOneCharacters) {
  WriteFile(file, "[s]\nk=abcdef\n");
  char buffer[8] = "xxxxxxx";
  // Size 4 holds "abc" and the terminator, and the count excludes the terminator.
  EXPECT_EQ(GetPrivateProfileStringA("s", "k", "", buffer, 4, file.c_str()), 3u);
  EXPECT_EQ(std::string(buffer), "abc");
  // Size 1 leaves room only for the terminator, so the count is 0.
  EXPECT_EQ(GetPrivateProfileStringA("s", "k", "", buffer, 1, file.c_str()), 0u);
  EXPECT_EQ(buffer[0], '\0');
  // A default is cut to fit in the same way: "defaults" in 5 bytes becomes "defa", count 4.
  EXPECT_EQ(GetPrivateProfileStringA("s", "missing", "defaults", buffer, 5, file.c_str()), 4u);
  EXPECT_EQ(std::string(buffer), "defa");
}

TEST_F(ProfileApi, WritesCreateAndEditTheFileWithoutLeavingTemporaries) {
  ::umask(022);
  ASSERT_TRUE(Write("sound", "soundcard", "0", file));
  ASSERT_TRUE(Write("screen", "vsync", "1", file));
  ASSERT_TRUE(Write("sound", "old2151", "1", file));
  ASSERT_TRUE(Write("sound", "soundcard", "-1", file));
  // A new key goes to the end of its section, a new section goes to the end of the file, and a
  // changed key keeps its place.
  EXPECT_EQ(ReadFile(file), "[sound]\nsoundcard=-1\nold2151=1\n[screen]\nvsync=1\n");
  EXPECT_EQ(ModeOf(file), 0644u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"corvanta.ini"});
  // Section and key names match in any case.
  EXPECT_EQ(Read("SOUND", "Old2151", file), "1");
}

TEST_F(ProfileApi, AWriteKeepsTheFilesModeAndLineEnds) {
  WriteFile(file, "[screen]\r\nvsync=0\r\n");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(Write("screen", "eagle", "1", file));
  ASSERT_TRUE(Write("general", "rdtsc", "1", file));
  // Added lines take the file's CRLF ends, and the mode 0640 set above survives both writes.
  EXPECT_EQ(ReadFile(file), "[screen]\r\nvsync=0\r\neagle=1\r\n[general]\r\nrdtsc=1\r\n");
  EXPECT_EQ(ModeOf(file), 0640u);
}

TEST_F(ProfileApi, OtherLinesStayByteForByteThroughLongLinesAndNulBytes) {
  const std::string longValue(300'000, 'v');
  // The byte-order mark, a 300,000-byte line, a NUL byte and spaces around = must all come back
  // unchanged; only the soundcard line changes.
  const std::string before = "\xEF\xBB\xBF; made by the emulator\r\n[video]\r\nblob=" + longValue +
                             "\r\nnul=a\0b\r\n"s + "\r\n[sound]\r\nsoundcard=1\r\nvolume = 9 \r\n";
  WriteFile(file, before);
  ASSERT_TRUE(Write("sound", "soundcard", "5", file));
  std::string expected = before;
  expected.replace(expected.find("soundcard=1"), 11, "soundcard=5");
  EXPECT_EQ(ReadFile(file), expected);
  // The long value reads only up to the helper's 1023-character cap.
  EXPECT_EQ(Read("video", "blob", file).size(), 1023u);
  EXPECT_EQ(Read("video", "nul", file), "a");
}

TEST_F(ProfileApi, ASymlinkIsWrittenThroughToItsTarget) {
  const std::string target = (directory / "real.ini").string();
  WriteFile(target, "[sound]\nsoundcard=1\n");
  // The relative target resolves against the link's folder, so the link must stay a link and the
  // target takes the new text.
  ASSERT_EQ(::symlink("real.ini", file.c_str()), 0);
  ASSERT_TRUE(Write("sound", "soundcard", "2", file));
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_EQ(ReadFile(target), "[sound]\nsoundcard=2\n");
  EXPECT_EQ(Read("sound", "soundcard", file), "2");
}

TEST_F(ProfileApi, ADanglingSymlinkCreatesItsTarget) {
  std::filesystem::create_directory(directory.Path() / "data");
  // The target does not exist yet; the write creates it in the data folder.
  ASSERT_EQ(::symlink("data/settings.ini", file.c_str()), 0);
  ASSERT_TRUE(Write("sound", "soundcard", "2", file));
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_EQ(ReadFile((directory / "data/settings.ini").string()), "[sound]\nsoundcard=2\n");
}

TEST_F(ProfileApi, AReadOnlyFileIsRefusedEvenForRootAndStaysAsItIs) {
  const std::string before = "[sound]\nsoundcard=1\n";
  WriteFile(file, before);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  // Refused even for the value the file already holds, with EACCES each time.
  for (const char* value : {"2", "1"}) {
    SetLastError(0);
    EXPECT_FALSE(Write("sound", "soundcard", value, file)) << value;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EACCES));
  }
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(ModeOf(file), 0444u);
  // No temporary file is left behind by the refused writes.
  EXPECT_EQ(Entries(), std::vector<std::string>{"corvanta.ini"});
}

TEST_F(ProfileApi, ADirectoryReadsAsDefaultsAndRefusesWrites) {
  std::filesystem::create_directory(file);
  // Reads give the default; the write fails with EISDIR and puts nothing inside the folder.
  EXPECT_EQ(Read("sound", "soundcard", file, "d"), "d");
  SetLastError(0);
  EXPECT_FALSE(Write("sound", "soundcard", "1", file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(EISDIR));
  EXPECT_TRUE(std::filesystem::is_empty(file));
}

// A FIFO, a socket or a device in the file's place is never opened, not even for a look: an
// open alone may block, take a terminal or start a device. The system's file events tell
// whether anything opened it.
TEST_F(ProfileApi, AFileThatIsNotRegularIsNeverOpenedAndSaysSo) {
  // name labels the trace; make creates the special file at the path and reports success.
  struct Special {
    const char* name;
    std::function<bool(const std::string&)> make;
  };
  const Special specials[] = {
      {"a FIFO", [](const std::string& path) { return ::mkfifo(path.c_str(), 0666) == 0; }},
      {"a socket",
       [](const std::string& path) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // The path must fit with room for the terminator, which address's zeroing supplies.
         if (path.size() >= sizeof address.sun_path) return false;
         path.copy(address.sun_path, path.size());
         const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
         const bool bound =
             fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         // Closing the socket leaves its file on disk; the next round removes it before making the
         // next kind.
         if (fd >= 0) ::close(fd);
         return bound;
       }},
      // The null device: one that any open leaves as it was, should the test fail.
      {"a device",
       [](const std::string& path) {
         return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
       }},
  };
  for (const Special& special : specials) {
    SCOPED_TRACE(special.name);
    std::filesystem::remove(file);
    if (!special.make(file)) {
      // Sockets and FIFOs can be made without root, but mknod of a device gives EPERM to others,
      // so that kind is skipped rather than failed.
      if (errno == EPERM) {
        std::cout << "[   SKIP   ] " << special.name << ": needs root\n";
        continue;
      }
      FAIL() << "cannot make " << special.name << ": " << std::strerror(errno);
    }
    // Non-blocking, so the read at the end returns -1 at once when no event came instead of
    // waiting.
    const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(events, 0);
    // IN_OPEN fires on any open of the path, by a read or by a write.
    ASSERT_GE(::inotify_add_watch(events, file.c_str(), IN_OPEN), 0) << std::strerror(errno);

    EXPECT_EQ(Read("sound", "soundcard", file, "d"), "d");
    SetLastError(0);
    EXPECT_FALSE(Write("sound", "soundcard", "1", file));
    // A dedicated error code whose message names the cause.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(platform_linux::ErrorNotRegularFile));
    EXPECT_EQ(SystemErrorMessage(GetLastError()), "Not a regular file");

    // Room for one event with the longest name.
    char event[sizeof(inotify_event) + NAME_MAX + 1];
    EXPECT_EQ(::read(events, event, sizeof event), -1) << "it was opened";
    ::close(events);
  }
}

TEST_F(ProfileApi, AMissingDirectoryRefusesWrites) {
  SetLastError(0);
  // The folder is not created; the write fails with ENOENT.
  EXPECT_FALSE(Write("sound", "soundcard", "1", (directory / "gone/corvanta.ini").string()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
}

TEST_F(ProfileApi, ALineBreakInANameOrValueIsRefused) {
  const std::string before = "[sound]\nsoundcard=1\n";
  WriteFile(file, before);
  // A value that would add lines is refused with EINVAL; the next three checks refuse a CR in a
  // key, an LF in a section and = in a key.
  EXPECT_FALSE(Write("sound", "soundcard", "1\n[evil]\nx=1", file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(EINVAL));
  EXPECT_FALSE(Write("sound", "a\rb", "1", file));
  EXPECT_FALSE(Write("so\nund", "a", "1", file));
  EXPECT_FALSE(Write("sound", "a=b", "1", file));
  // No refused write touched the file.
  EXPECT_EQ(ReadFile(file), before);
}

// The lists of names and the deletions the Windows services make of missing arguments are never
// asked for here: such a call is refused, reads nothing and leaves the file as it is.
TEST_F(ProfileApi, MissingNamesAndValuesAreRefused) {
  const std::string before = "[a]\nx=1\ny=2\n[b]\nz=3\n";
  WriteFile(file, before);
  char buffer[64] = "unchanged";
  // A null section or key reads nothing: count 0, and the buffer is left empty, not filled with
  // the default.
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, "x", "d", buffer, sizeof buffer, file.c_str()), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(EINVAL));
  EXPECT_EQ(std::string(buffer), "");
  EXPECT_EQ(GetPrivateProfileStringA("a", nullptr, "d", buffer, sizeof buffer, file.c_str()), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(EINVAL));

  // In order: a null value (a key's deletion), a null key with or without a value (a section's
  // deletion), and a null section.
  for (const auto& [section, key, value] :
       {std::tuple<const char*, const char*, const char*>{"a", "x", nullptr},
        {"b", nullptr, nullptr},
        {"b", nullptr, "1"},
        {nullptr, "x", "1"}}) {
    SetLastError(0);
    EXPECT_FALSE(Write(section, key, value, file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EINVAL));
  }
  EXPECT_EQ(ReadFile(file), before);
  // The call that flushes the Windows services' cache has nothing to do: nothing is cached.
  EXPECT_TRUE(Write(nullptr, nullptr, nullptr, file));

  const std::string missing = (directory / "missing.ini").string();
  // A null value on a missing file fails and does not create it.
  EXPECT_FALSE(Write("a", "x", nullptr, missing));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

class CurrentDirectory : public testing::Test {
 protected:
  testing_support::TempDir directory;
  // Changes the working folder for the test's life and restores it afterwards.
  testing_support::ScopedCurrentDirectory change{directory.Path()};
  // Canonical, so a temporary folder reached through a symlink still matches the resolved path the
  // service reports.
  std::string expected = std::filesystem::canonical(directory.Path()).string();
};

TEST_F(CurrentDirectory, GivesTheLengthWithoutTerminatorWhenItFits) {
  char buffer[MAX_PATH];
  ASSERT_LT(expected.size() + 1, sizeof buffer);
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), expected.size());
  EXPECT_EQ(std::string(buffer), expected);

  // Exactly length plus one byte fits the path and its terminator.
  std::string exact(expected.size() + 1, 'x');
  EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(exact.size()), exact.data()), expected.size());
  EXPECT_EQ(exact.c_str(), expected);
}

TEST_F(CurrentDirectory, GivesTheSizeNeededAndLeavesTheBufferWhenTooSmall) {
  // One byte short: the size needed, terminator included, is returned and the buffer is left
  // untouched.
  std::string small(expected.size(), 'x');
  EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(small.size()), small.data()),
            expected.size() + 1);
  EXPECT_EQ(small, std::string(expected.size(), 'x'));
  // A zero size with no buffer only asks for the size.
  EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), expected.size() + 1);
}

TEST_F(CurrentDirectory, FailsWithZeroWhenTheDirectoryIsGone) {
  const auto gone = directory.Path() / "gone";
  std::filesystem::create_directory(gone);
  // Declared after the fixture's change, so it is undone first and the fixture's restore still
  // runs.
  testing_support::ScopedCurrentDirectory into(gone);
  std::filesystem::remove(gone);
  char buffer[MAX_PATH];
  SetLastError(0);
  // With the working folder removed, the call gives 0 and leaves ENOENT as the last error.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
}

}  // namespace
