#pragma once

#include <filesystem>

namespace testing_support {

// The stand-in emulator's Windows build, found from the test program's own folder: the suites
// run under Wine, where the build folder's paths are known only relative to each other.
std::filesystem::path StandinPath();

}  // namespace testing_support
