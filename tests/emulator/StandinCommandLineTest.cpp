#include <gtest/gtest.h>

#include "emulator/standin/StandinCommandLine.h"
#include "emulator/standin/StandinSettings.h"
#include "options/CommandLine.h"
#include "options/GameTable.h"
#include "options/ValueTables.h"

namespace {

using standin::ParseArguments;
using standin::TContractBreach;
using standin::TRunRequest;

// Splits at blanks and skips runs of them: "a  b" gives {"a", "b"}, and "" gives no words. The
// last word runs to the end because find gives npos there and substr takes the rest; start then
// becomes npos and the search stops.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while ((start = text.find_first_not_of(' ', start)) != std::string::npos) {
    const std::size_t end = text.find(' ', start);
    words.push_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

TEST(StandinCommandLine, AcceptsTheLaunchersCommandLines) {
  // The four blanks after the name leave no empty words, so the parser gets the game followed by
  // nine argument words.
  const auto parsed = ParseArguments(Split("PASSSHTB    -r 44100 -rx 640 -ry 480 -frame 5 -joy"));
  ASSERT_TRUE(std::holds_alternative<TRunRequest>(parsed));
  const auto& request = std::get<TRunRequest>(parsed);
  EXPECT_EQ(request.Game, "PASSSHTB");
  EXPECT_EQ(request.SampleRate, 44100);
  EXPECT_EQ(request.Width, 640);
  EXPECT_EQ(request.Height, 480);
  EXPECT_EQ(request.FrameSkip, 5);
  EXPECT_TRUE(request.Joystick);

  const auto other = ParseArguments(Split("hang-on -r 11025 -rx 400 -ry 300 -frame 1 -nojoy"));
  ASSERT_TRUE(std::holds_alternative<TRunRequest>(other));
  EXPECT_FALSE(std::get<TRunRequest>(other).Joystick);
}

// The stand-in knows the emulator's games and values from the contract, the launcher from its
// own tables: every command line the launcher can compose must pass, so a typo on either side
// (an identifier, a rate, a size) fails here.
TEST(StandinCommandLine, AcceptsEveryCommandLineTheLauncherComposes) {
  // Counts each composed line, so the final check ties the product of the four table sizes and the
  // two joystick settings to 2070.
  int composed = 0;
  for (std::int32_t game = 0; game < static_cast<std::int32_t>(GameTable.size()); ++game)
    for (std::int32_t rate = 0; rate < static_cast<std::int32_t>(SampleRates.size()); ++rate)
      for (std::int32_t size = 0; size < static_cast<std::int32_t>(Resolutions.size()); ++size)
        for (std::int32_t skip = 0; skip < static_cast<std::int32_t>(SkipFrameTexts.size()); ++skip)
          for (const bool joystick : {false, true}) {
            // Indices go in, not values: the launcher composes from table positions, and the
            // checks below map each index back to the value its table holds.
            const auto line = BuildCommandLine({.GameIndex = game,
                                                .SampleRateIndex = rate,
                                                .ResolutionIndex = size,
                                                .SkipFrameIndex = skip,
                                                .AnalogJoystick = joystick});
            ASSERT_TRUE(line.has_value());
            ++composed;
            std::vector<std::string> words = Split(std::string(line->View()));
            words.erase(words.begin());  // the program's name
            const auto parsed = ParseArguments(words);
            // On a refusal, the parser's message is printed with the line, so a failing
            // combination names itself.
            ASSERT_TRUE(std::holds_alternative<TRunRequest>(parsed))
                << line->View() << ": " << std::get<TContractBreach>(parsed).Message;
            const auto& request = std::get<TRunRequest>(parsed);
            const std::string_view identifier = GameTable[game].Identifier;
            // A table identifier may carry blanks after the name. Split drops them, so only the
            // text before the first blank is compared.
            EXPECT_EQ(request.Game, identifier.substr(0, identifier.find(' ')));
            EXPECT_EQ(request.SampleRate, SampleRates[rate].Hz);
            EXPECT_EQ(request.Width, Resolutions[size].Width);
            EXPECT_EQ(request.Height, Resolutions[size].Height);
            // The frame skip is the index plus one: index 0 composes -frame 1.
            EXPECT_EQ(request.FrameSkip, skip + 1);
            EXPECT_EQ(request.Joystick, joystick);
          }
  EXPECT_EQ(composed, 23 * 3 * 3 * 5 * 2);
}

TEST(StandinCommandLine, RejectsWhatBreaksTheContract) {
  // Each line breaks one rule. The cases are no words at all, an unknown or lower-case game, a
  // missing or repeated joystick flag, an unknown option, options out of order, a number with
  // trailing text or a sign, a rate or size pair the tables lack, a frame skip outside 1 to 5, and
  // an unknown flag.
  const char* breaches[] = {
      "",
      "NOSUCHGAME -r 22050 -rx 320 -ry 240 -frame 1 -nojoy",
      "aliensyn -r 22050 -rx 320 -ry 240 -frame 1 -nojoy",  // identifiers keep their case
      "ALIENSYN -r 22050 -rx 320 -ry 240 -frame 1",
      "ALIENSYN -r 22050 -rx 320 -ry 240 -frame 1 -nojoy -nojoy",
      "ALIENSYN -x 22050 -rx 320 -ry 240 -frame 1 -nojoy",
      "ALIENSYN -rx 320 -r 22050 -ry 240 -frame 1 -nojoy",
      "ALIENSYN -r 22050x -rx 320 -ry 240 -frame 1 -nojoy",
      "ALIENSYN -r 48000 -rx 320 -ry 240 -frame 1 -nojoy",
      "ALIENSYN -r 22050 -rx 320 -ry 300 -frame 1 -nojoy",
      "ALIENSYN -r 22050 -rx 800 -ry 600 -frame 1 -nojoy",
      "ALIENSYN -r 22050 -rx 320 -ry 240 -frame 0 -nojoy",
      "ALIENSYN -r 22050 -rx 320 -ry 240 -frame 6 -nojoy",
      "ALIENSYN -r 22050 -rx 320 -ry 240 -frame +1 -nojoy",
      "ALIENSYN -r 22050 -rx 320 -ry 240 -frame 1 -joystick",
  };
  for (const char* text : breaches) {
    const auto parsed = ParseArguments(Split(text));
    ASSERT_TRUE(std::holds_alternative<TContractBreach>(parsed)) << text;
    // A refusal must say why; an empty message fails the test.
    EXPECT_FALSE(std::get<TContractBreach>(parsed).Message.empty()) << text;
  }
}

TEST(StandinSettings, ParsesAssignments) {
  // Entries are split at ';' and an empty entry between two is skipped. A value may be empty, and
  // only the first '=' ends the key, so a.b=c=d gives the value "c=d".
  const auto parsed = standin::ParseAssignments("sound.soundcard=5;;screen.vsync=;a.b=c=d");
  ASSERT_TRUE(parsed.has_value());
  ASSERT_EQ(parsed->size(), 3u);
  EXPECT_EQ((*parsed)[0].Section, "sound");
  EXPECT_EQ((*parsed)[0].Key, "soundcard");
  EXPECT_EQ((*parsed)[0].Value, "5");
  EXPECT_EQ((*parsed)[1].Value, "");
  EXPECT_EQ((*parsed)[2].Value, "c=d");
  // These are refused: no section, an empty section or key, no '=' at all, and a single broken
  // entry, which spoils the whole text rather than being dropped.
  for (const char* bad : {"soundcard=5", ".key=1", "sound.=1", "sound.key", "a.b=1;broken"})
    EXPECT_FALSE(standin::ParseAssignments(bad).has_value()) << bad;
}

}  // namespace
