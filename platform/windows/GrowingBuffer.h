#pragma once

#include <windows.h>

#include <string>

// Asks a function of the GetSystemDirectoryW kind for its text, growing the buffer as it asks:
// `query(buffer, size)` gives the length written, or where the buffer is too small the size it
// needs, or 0 on failure (then the text is empty).
template <typename Query>
std::wstring AskWithGrowingBuffer(Query query) {
  std::wstring text(MAX_PATH, L'\0');
  for (;;) {
    const UINT length = query(text.data(), static_cast<UINT>(text.size()));
    if (length == 0) return {};
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.assign(length, L'\0');
  }
}

// The current directory, whole whatever its length; empty where it cannot be read.
inline std::wstring CurrentDirectoryW() {
  return AskWithGrowingBuffer([](wchar_t* buffer, UINT size) {
    return static_cast<UINT>(GetCurrentDirectoryW(size, buffer));
  });
}
