/*
 * Converts between UTF-16 and UTF-8 or another code page by calling each Windows conversion
 * function twice: first with no buffer, to learn the length needed, then again to fill a string of
 * exactly that length.
 */
#include "platform/windows/WideText.h"

#include <windows.h>

std::wstring WidenFrom(unsigned codePage, std::string_view text) {
  // Empty input returns at once, since the conversion functions refuse a zero length as an invalid
  // parameter.
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), size);
  return wide;
}

std::wstring Widen(std::string_view utf8) {
  return WidenFrom(CP_UTF8, utf8);
}

std::string NarrowTo(unsigned codePage, std::wstring_view wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int size =
      WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
  return text;
}

std::string Narrow(std::wstring_view wide) {
  return NarrowTo(CP_UTF8, wide);
}
