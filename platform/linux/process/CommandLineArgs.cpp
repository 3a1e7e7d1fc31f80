/*
 * Splits a command line with one cursor: SplitCommandLine skips blanks, reads the first word with
 * ReadProgramName and each later word with ReadArgument. Each reader appends to the last vector
 * element and returns the index where it stopped, which is a blank or the end. Only the program
 * name's reader ignores backslashes.
 */
#include "platform/linux/process/CommandLineArgs.h"

#include <cstddef>

#include "platform/Blanks.h"

namespace platform_linux {

namespace {

using blanks::IsBlank;

// The program's name: a path, which takes no escapes, only quotes around blanks.
std::size_t ReadProgramName(std::string_view text, std::size_t at, std::string& name) {
  bool quoted = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && IsBlank(c)) {
      break;
    } else {
      name += c;
    }
  }
  return at;
}

// Reads a run of backslashes before looking at what follows, since a following quote changes their
// meaning; for example, three backslashes then a quote give one backslash (3/2) and a literal
// quote (3 is odd).
std::size_t ReadArgument(std::string_view text, std::size_t at, std::string& argument) {
  bool quoted = false;
  while (at < text.size()) {
    std::size_t backslashes = 0;
    while (at < text.size() && text[at] == '\\') {
      ++backslashes;
      ++at;
    }
    if (at < text.size() && text[at] == '"') {
      argument.append(backslashes / 2, '\\');
      if (backslashes % 2 == 1) {
        argument += '"';
      } else if (quoted && at + 1 < text.size() && text[at + 1] == '"') {
        argument += '"';
        ++at;
      } else {
        quoted = !quoted;
      }
      ++at;
      continue;
    }
    // Backslashes not followed by a quote are kept as counted, even when a blank or the end of the
    // line comes next.
    argument.append(backslashes, '\\');
    if (at >= text.size() || (!quoted && IsBlank(text[at]))) break;
    argument += text[at];
    ++at;
  }
  return at;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> arguments;
  std::size_t at = blanks::Skip(commandLine, 0);
  // An empty or all-blank line yields no arguments at all, not one empty program name.
  if (at == commandLine.size()) return arguments;

  arguments.emplace_back();
  at = ReadProgramName(commandLine, at, arguments.back());
  while ((at = blanks::Skip(commandLine, at)) < commandLine.size()) {
    arguments.emplace_back();
    at = ReadArgument(commandLine, at, arguments.back());
  }
  return arguments;
}

}  // namespace platform_linux
