#pragma once

#include <string>
#include <string_view>

#include "platform/linux/FileDescriptor.h"

namespace platform_linux {

// Where a path leads: the folder that holds the file, or would hold it, and the file's name in
// it. The folder is held open (for reading where it may be read, else O_PATH), so that
// everything done there afterwards happens in this very folder, whatever is renamed or swapped
// on the path meanwhile.
struct TFilePlace {
  TFileDescriptor folder;
  std::string name;
};

// Walks the path one component at a time, each looked up once relative to the folder the walk
// holds, and follows symbolic links anywhere on the way as the system would (at most 40).
// A link in a sticky world-writable folder is followed only where it belongs to this process's
// user or to the folder's owner, as Linux's protected_symlinks rule has it (StickyFolder.h, also
// inside a user namespace): anyone else's link there gives ErrorLinkNotFollowed, on every
// machine, whatever the system is set to.
// A missing last component still has its place (the file a store creates); a missing folder on
// the way gives ENOENT, and a path that ends in a folder EISDIR. A path without any link (the
// launcher's own: the current folder, as the system names it, and the file) costs two system
// calls: its folder opened whole with links refused (openat2), and a look at the file's name.
int FindFilePlace(std::string_view path, TFilePlace& place);

}  // namespace platform_linux
