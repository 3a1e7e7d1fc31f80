/*
 * Resolves CORVANTA_STANDIN_RELATIVE_PATH against the folder holding the running test executable.
 */
#include "tests/support/windows/StandinPath.h"

#include <windows.h>

namespace testing_support {

std::filesystem::path StandinPath() {
  wchar_t own[MAX_PATH];
  GetModuleFileNameW(nullptr, own, MAX_PATH);
  return std::filesystem::path(own).parent_path() / CORVANTA_STANDIN_RELATIVE_PATH;
}

}  // namespace testing_support
