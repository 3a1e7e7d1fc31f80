#pragma once

namespace platform_linux {

// Makes each of descriptors 0, 1 and 2 that this process lacks /dev/null. A program started
// with one closed (a desktop or a service may start it so) would otherwise find its display
// connection, or the next file it opens, there: a message to the error output would go into
// the display's stream, and a child would inherit the connection as its input. The window
// backend calls it before it opens anything, process creation before every start.
void OpenMissingStandardDescriptors();

}  // namespace platform_linux
