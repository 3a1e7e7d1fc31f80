#pragma once

#include "platform/posix/FileDescriptor.h"

namespace platform_posix {

// The lock every program using these services takes on the folder that holds a settings file:
// shared for a read, exclusive for a store's read, edit and write. It is on the folder, not on
// the file, because a store may replace the file by a rename: a lock on the old file would let
// a second store go on with a file that no longer has the name. An advisory lock (flock) ends
// with the process that held it, however that process ends, and is released by the destructor
// on every path.
class TFolderLock {
 public:
  enum class TMode { Shared, Exclusive };

  // Locks `folder` (a descriptor of it, O_PATH is enough), waiting in turn behind the holders.
  // Every holder keeps the lock for one read or one store, milliseconds at most, so a lock still
  // held after seconds (ten for a store, one for a read) is another program's that does not let
  // go: ErrorFileLocked then. A folder this process may not open for reading (search permission
  // only), or one on a file system without locks, cannot be locked and is used unlocked.
  int Acquire(int folder, TMode mode);

 private:
  TFileDescriptor held_;
};

}  // namespace platform_posix
