#include "emulator/standin/StandinCommandLine.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <string_view>

namespace standin {
namespace {

// What the emulator knows, written down here from its contract rather than taken from the
// launcher's tables: a typo there must make a test fail, not pass on both sides at once.
// Game identifiers reach the program without the blanks the launcher's table gives them.
constexpr std::string_view KnownGames[] = {
    "ALIENSYN", "ALTBEAST", "ASTORMBL", "DDUXBL",   "ESWATBL",  "GOLDNAXE", "hang-on",  "HARRIER",
    "HWCHAMP",  "MOONWLKB", "OUTRUN",   "PASSSHTB", "QUARTET2", "S-HANGON", "SDI",      "shdancer",
    "shdancrj", "shinobi",  "tetrisbl", "timscanr", "tturfbl",  "wb3bl",    "wrestwar",
};
// Only these three exact rates pass; 48000 is refused.
constexpr std::int32_t SampleRates[] = {11025, 22050, 44100};
struct TScreenSize {
  std::int32_t Width, Height;
};
// Width and height are checked as a pair, so 320 x 300 is refused although both numbers appear.
constexpr TScreenSize ScreenSizes[] = {{320, 240}, {400, 300}, {640, 480}};
constexpr std::int32_t MaxFrameSkip = 5;

// from_chars accepts a leading minus sign but no plus sign and no blanks. It refuses values
// outside the int32 range. The stop check also refuses trailing text, so "44100x" gives nullopt.
std::optional<std::int32_t> ParseNumber(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::variant<TRunRequest, TContractBreach> ParseArguments(const std::vector<std::string>& args) {
  // Fixed shape: game, then four switches with values in their order, then the joystick switch.
  static constexpr const char* Switches[] = {"-r", "-rx", "-ry", "-frame"};
  // 1 game, 4 switches times 2, and 1 joystick switch make 10 arguments.
  constexpr std::size_t ExpectedCount = 1 + 2 * std::size(Switches) + 1;
  if (args.size() != ExpectedCount)
    return TContractBreach{"expected " + std::to_string(ExpectedCount) + " arguments, got " +
                           std::to_string(args.size())};

  TRunRequest request;
  request.Game = args[0];
  // The match is exact and case-sensitive, so "outrun" is refused while "OUTRUN" passes.
  if (std::ranges::find(KnownGames, request.Game) == std::end(KnownGames))
    return TContractBreach{"unknown game identifier '" + request.Game + "'"};

  std::int32_t values[std::size(Switches)] = {};
  for (std::size_t i = 0; i < std::size(Switches); ++i) {
    // Switch i sits at 1 + 2i and its value right after it: for i = 3, "-frame" is args[7] and its
    // number is args[8].
    const std::string& name = args[1 + 2 * i];
    const std::string& text = args[2 + 2 * i];
    if (name != Switches[i])
      return TContractBreach{"expected switch '" + std::string(Switches[i]) + "', got '" + name +
                             "'"};
    const auto value = ParseNumber(text);
    if (!value)
      return TContractBreach{"switch " + name + " needs a decimal number, got '" + text + "'"};
    values[i] = *value;
  }
  request.SampleRate = values[0];
  request.Width = values[1];
  request.Height = values[2];
  request.FrameSkip = values[3];

  // Range checks come only after all four numbers have parsed, so a malformed number is reported
  // before a value that is out of range.
  if (std::ranges::find(SampleRates, request.SampleRate) == std::end(SampleRates))
    return TContractBreach{"unsupported sample rate " + std::to_string(request.SampleRate)};
  if (std::ranges::none_of(ScreenSizes, [&](const TScreenSize& size) {
        return size.Width == request.Width && size.Height == request.Height;
      }))
    return TContractBreach{"unsupported resolution " + std::to_string(request.Width) + " x " +
                           std::to_string(request.Height)};
  // 0 and 6 are refused; 1 through 5 pass.
  if (request.FrameSkip < 1 || request.FrameSkip > MaxFrameSkip)
    return TContractBreach{"frame skip " + std::to_string(request.FrameSkip) + " is outside 1.." +
                           std::to_string(MaxFrameSkip)};

  const std::string& joystick = args.back();
  if (joystick != "-joy" && joystick != "-nojoy")
    return TContractBreach{"expected -joy or -nojoy, got '" + joystick + "'"};
  // Anything that reaches here is "-joy" or "-nojoy", so false means "-nojoy".
  request.Joystick = joystick == "-joy";
  return request;
}

}  // namespace standin
