#pragma once

#include <windows.h>

#include <string>

// The system's sentence for `code` in the user's language, as UTF-8, without its trailing line
// end and full stop, so that it can stand inside a sentence; its inserts (%1, ...) left as they
// are. Empty where the system has no words for the code.
std::string SystemText(DWORD code);
