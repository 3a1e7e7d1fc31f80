// Running out of memory on the way through the profile services: a read gives the default, a
// store is refused with ENOMEM, and TIniFile says so in its message; nothing aborts. Memory
// runs out here by the test program's replaced global allocation (MemoryLimit.cpp), which refuses
// large blocks while a test arms it.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/inifiles.h"
#include "platform/sysutils.h"
#include "platform/win32api.h"
#include "tests/platform/store/MemoryLimit.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/TestFiles.h"

namespace {

TEST(ProfileMemory, RunningOutOfMemoryIsAnErrorNotAnAbort) {
  testing_support::TempDir directory;
  const std::string path = (directory / "corvanta.ini").string();
  const std::string before = "[sound]\nsoundcard=3\n; " + std::string(1 << 20, 'x') + "\n";
  testing_support::WriteFile(path, before);

  char buffer[64];
  {
    testing_support::ScopedMemoryLimit limit(64 * 1024);
    SetLastError(0);
    const DWORD length =
        GetPrivateProfileStringA("sound", "soundcard", "d", buffer, sizeof buffer, path.c_str());
    EXPECT_EQ(std::string(buffer, length), "d");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOMEM));
    EXPECT_FALSE(WritePrivateProfileStringA("sound", "soundcard", "4", path.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOMEM));
    TIniFile settings(path);
    EXPECT_EQ(settings.ReadInteger("sound", "soundcard", 22050), 22050);
    EXPECT_EQ(testing_support::MessageOf([&] { settings.WriteInteger("sound", "soundcard", 4); }),
              path + " に書き込めません: Cannot allocate memory");
  }
  EXPECT_EQ(testing_support::ReadFile(path), before);
  EXPECT_EQ(TIniFile(path).ReadInteger("sound", "soundcard", 0), 3);
}

}  // namespace
