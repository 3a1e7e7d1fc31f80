#pragma once

// The one key the tests of the settings file as a file read and store, through the profile
// services, and the two texts a store turns one into the other.

#include <string>

#include "platform/win32api.h"

namespace sound_card_key {

inline const std::string Before = "[sound]\nsoundcard=1\n";
inline const std::string After = "[sound]\nsoundcard=7\n";

// The key's value, or "<default>" where the file gives none.
inline std::string Read(const std::string& path) {
  char buffer[64];
  const DWORD length = GetPrivateProfileStringA("sound", "soundcard", "<default>", buffer,
                                                sizeof buffer, path.c_str());
  return std::string(buffer, length);
}

// 0 when stored, else the error the store reported.
inline int Store(const std::string& path, const char* value = "7") {
  if (WritePrivateProfileStringA("sound", "soundcard", value, path.c_str())) return 0;
  return static_cast<int>(GetLastError());
}

}  // namespace sound_card_key
