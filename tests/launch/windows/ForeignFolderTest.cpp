// The emulator's folder named with characters the system's code page cannot hold, on a Western
// (1252) and a Japanese (932) Windows: Wine takes its code page from the locale, and CTest runs
// this suite once in each. Through the ANSI functions such a name becomes "?" (no valid name) or
// a look-alike ("Łódź" becomes "Lódz"), which names another folder; the settings, the Play and
// its errors must name the folder itself and never touch the look-alike.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launch/PlayAction.h"
#include "platform/sysutils.h"
#include "platform/windows/WideText.h"
#include "settings/SettingsFile.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"
#include "tests/support/windows/StandinPath.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ReadJsonLines;
using testing_support::ScopedCurrentDirectory;
using testing_support::ScopedEnvironmentVariable;
using testing_support::StandinPath;
using testing_support::TempDir;
using testing_support::WriteFile;

TLaunchOptions SomeGame() {
  return {.GameIndex = 0, .SampleRateIndex = 1, .ResolutionIndex = 0, .SkipFrameIndex = 0};
}

// Folder names outside the code page the suite runs in.
std::vector<std::wstring> NamesOutsideTheCodePage() {
  switch (GetACP()) {
    case 1252:
      return {L"エミュ フォルダ", L"中文 模拟器", L"Łódź emu"};
    case 932:
      return {L"émulateur", L"Łódź emu", L"Ελληνικά emu"};
    default:
      return {};
  }
}

// What the ANSI functions make of a name: its nearest look-alike in the code page, or "?".
std::wstring ThroughTheCodePage(const std::wstring& name) {
  return WidenFrom(CP_ACP, NarrowTo(CP_ACP, name));
}

bool IsValidName(const std::wstring& name) {
  return name.find_first_of(L"?*\"<>|") == std::wstring::npos;
}

std::string Utf8(const fs::path& path) {
  return Narrow(path.wstring());
}

// Each folder with, where the code page turns its name into another valid one, that look-alike
// beside it, holding a settings file of its own.
struct TFolder {
  fs::path Path;
  std::optional<fs::path> LookAlike;
};

class ForeignFolder : public testing::Test {
 protected:
  ForeignFolder() {
    for (const std::wstring& name : NamesOutsideTheCodePage()) {
      TFolder folder{dir.Path() / name, std::nullopt};
      fs::create_directory(folder.Path);
      const std::wstring lookAlike = ThroughTheCodePage(name);
      if (IsValidName(lookAlike)) {
        folder.LookAlike = dir.Path() / lookAlike;
        fs::create_directory(*folder.LookAlike);
        WriteFile(*folder.LookAlike / "corvanta.ini", LookAlikeText);
      }
      folders.push_back(folder);
    }
  }

  static constexpr char LookAlikeText[] =
      "[sound]\r\nsoundcard=6\r\nsamplerate=11025\r\n[screen]\r\nxres=400\r\n";

  // The look-alike's file, if any, is as it was made.
  static void ExpectLookAlikeUntouched(const TFolder& folder) {
    if (folder.LookAlike) {
      EXPECT_EQ(ReadFile(*folder.LookAlike / "corvanta.ini"), LookAlikeText);
      EXPECT_EQ(testing_support::EntryNames(*folder.LookAlike),
                std::vector<std::string>{"corvanta.ini"});
    }
  }

  TempDir dir;
  std::vector<TFolder> folders;
};

TEST_F(ForeignFolder, TheNamesLieOutsideTheCodePageAndSomeMakeLookAlikes) {
  ASSERT_TRUE(GetACP() == 1252 || GetACP() == 932)
      << "code page " << GetACP() << ": the suite runs in 1252 and in 932 (see tests/launch)";
  if (const char* expected = std::getenv("CORVANTA_EXPECTED_CODE_PAGE")) {
    EXPECT_EQ(GetACP(), std::strtoul(expected, nullptr, 10));
  }
  bool someLookAlike = false;
  for (const std::wstring& name : NamesOutsideTheCodePage()) {
    EXPECT_NE(ThroughTheCodePage(name), name) << Narrow(name);
    someLookAlike |= IsValidName(ThroughTheCodePage(name));
  }
  EXPECT_TRUE(someLookAlike);
}

TEST_F(ForeignFolder, TheSettingsPathNamesTheFolderAsItIsNamed) {
  for (const TFolder& folder : folders) {
    SCOPED_TRACE(Utf8(folder.Path));
    ScopedCurrentDirectory inside(folder.Path);
    EXPECT_EQ(SettingsFilePath(), Utf8(folder.Path) + "\\corvanta.ini");
  }
}

TEST_F(ForeignFolder, TheFoldersOwnFileIsReadAndStoredIntoAndNoOther) {
  for (const TFolder& folder : folders) {
    SCOPED_TRACE(Utf8(folder.Path));
    WriteFile(folder.Path / "corvanta.ini", "[sound]\r\nsoundcard=3\r\n[screen]\r\nxres=640\r\n");
    ScopedCurrentDirectory inside(folder.Path);
    TIniFile settings(SettingsFilePath());
    EXPECT_EQ(LoadSettings(settings).SoundCard, 3);
    EXPECT_EQ(LoadSettings(settings).XRes, 640);
    SaveSettings(settings, {.SoundCard = 2, .SoundEngine = 1, .Vsync = true});
    EXPECT_EQ(LoadSettings(TIniFile(SettingsFilePath())).SoundCard, 2);
    EXPECT_EQ(GetPrivateProfileIntW(L"sound", L"old2151", -1,
                                    (folder.Path / "corvanta.ini").wstring().c_str()),
              1);
    ExpectLookAlikeUntouched(folder);
  }
}

// The wide profile functions read a file without a byte-order mark in the code page, as the ANSI
// ones do: a store into such a file makes the very bytes the ANSI functions make, Shift_JIS
// comments (whose second bytes may be "\" or "[") and all.
TEST_F(ForeignFolder, AStoreChangesTheFileAsTheSystemsAnsiFunctionsWould) {
  const std::string text =
      "; \x83\x51\x81\x5b\x83\x80\x82\xcc\x90\xdd\x92\xe8\r\n"  // ; ゲームの設定
      "[sound]\r\n"
      "soundcard=3\r\n"
      "; \x95\x5c\x8e\xa6 \x83\x5b\x83\x8d\r\n"  // ; 表示 ゼロ: second bytes \ and [
      "[screen]\r\n"
      "vsync=1\r\n"
      "; \x8a\xee\x96\x7b\r\n";
  TempDir reference;
  const fs::path referenceFile = reference.Path() / "corvanta.ini";
  WriteFile(referenceFile, text);
  const std::string path = referenceFile.string();
  for (const auto& [section, key, value] :
       {std::tuple{"sound", "soundcard", "5"}, std::tuple{"screen", "vsync", "1"},
        std::tuple{"general", "rdtsc", "1"}, std::tuple{"screen", "eagle", "0"},
        std::tuple{"screen", "scanlines", "0"}})
    ASSERT_TRUE(WritePrivateProfileStringA(section, key, value, path.c_str()));
  const std::string expected = ReadFile(referenceFile);
  ASSERT_NE(expected.find("\x95\x5c\x8e\xa6"), std::string::npos);

  for (const TFolder& folder : folders) {
    SCOPED_TRACE(Utf8(folder.Path));
    WriteFile(folder.Path / "corvanta.ini", text);
    ScopedCurrentDirectory inside(folder.Path);
    TIniFile settings(SettingsFilePath());
    SaveSettings(settings, {.SoundCard = 5, .SoundEngine = -1, .Vsync = true, .Rdtsc = true});
    EXPECT_EQ(ReadFile(folder.Path / "corvanta.ini"), expected);
    EXPECT_EQ(LoadSettings(settings).SoundCard, 5);
  }
}

TEST_F(ForeignFolder, APlayStoresThereAndStartsTheEmulatorThere) {
  ScopedEnvironmentVariable log{"CORVANTA_STANDIN_LOG", "standin.log"};
  for (const TFolder& folder : folders) {
    SCOPED_TRACE(Utf8(folder.Path));
    fs::copy_file(StandinPath(), folder.Path / "corvanta.exe");
    ScopedCurrentDirectory inside(folder.Path);
    const auto result = PlayGame({.GameIndex = 5,
                                  .SoundCard = 4,
                                  .SampleRateIndex = 2,
                                  .SoundEngine = 1,
                                  .ResolutionIndex = 1,
                                  .SkipFrameIndex = 0,
                                  .Eagle = true},
                                 SettingsFilePath());
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->StartFailure.has_value()) << result->StartFailure->Reason;
    const auto runs = ReadJsonLines(folder.Path / "standin.log");
    ASSERT_EQ(runs.size(), 1u);
    // The same command line as ever, the folder as named, and the six options found there.
    EXPECT_EQ(runs[0]["command_line"],
              "corvanta GOLDNAXE   -r 44100 -rx 400 -ry 300 -frame 1 -nojoy");
    EXPECT_EQ(runs[0]["cwd"], Utf8(folder.Path));
    const nlohmann::json stored = {{"sound.soundcard", "4"}, {"sound.old2151", "1"},
                                   {"screen.vsync", "0"},    {"general.rdtsc", "0"},
                                   {"screen.eagle", "1"},    {"screen.scanlines", "0"}};
    EXPECT_EQ(runs[0]["settings"], stored);
    // What the emulator stored there comes back.
    EXPECT_EQ(result->Settings.SampleRate, 44100);
    EXPECT_EQ(result->Settings.XRes, 400);
    EXPECT_EQ(result->Settings.SoundCard, 4);
    ExpectLookAlikeUntouched(folder);
  }
}

// What the window shows after "corvanta を起動できません: ": the program, what went wrong, and no
// insert of the system's text left unfilled.
TEST_F(ForeignFolder, AnEmulatorThatIsNoProgramIsNamedInTheReason) {
  for (const TFolder& folder : folders) {
    SCOPED_TRACE(Utf8(folder.Path));
    WriteFile(folder.Path / "corvanta.exe", "not a program\r\n");
    ScopedCurrentDirectory inside(folder.Path);
    const auto result = PlayGame(SomeGame(), SettingsFilePath());
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->StartFailure.has_value());
    const std::string& reason = result->StartFailure->Reason;
    EXPECT_NE(reason.find(Utf8(folder.Path / "corvanta.exe")), std::string::npos) << reason;
    EXPECT_EQ(reason.find('%'), std::string::npos) << reason;
    ExpectLookAlikeUntouched(folder);
  }
}

TEST_F(ForeignFolder, AMissingEmulatorIsLookedForInFoldersTheReasonNames) {
  wchar_t system[MAX_PATH];
  ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
  for (const TFolder& folder : folders) {
    SCOPED_TRACE(Utf8(folder.Path));
    ScopedCurrentDirectory inside(folder.Path);
    const auto result = PlayGame(SomeGame(), SettingsFilePath());
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->StartFailure.has_value());
    const std::string& reason = result->StartFailure->Reason;
    EXPECT_NE(reason.find("corvanta.exe"), std::string::npos) << reason;
    // The current folder, as named, and the system's folders, in the order searched.
    const std::size_t current = reason.find(Utf8(folder.Path));
    const std::size_t systemFolder = reason.find(Narrow(system));
    EXPECT_NE(current, std::string::npos) << reason;
    EXPECT_NE(systemFolder, std::string::npos) << reason;
    EXPECT_LT(current, systemFolder) << reason;
    EXPECT_EQ(reason.find('%'), std::string::npos) << reason;
    // The Play went on with the reload, from the folder's own file.
    EXPECT_EQ(LoadSettings(TIniFile(SettingsFilePath())).Rdtsc, 0);
    ExpectLookAlikeUntouched(folder);
  }
}

}  // namespace
