#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace platform_linux {

// A folder anyone may put entries into and only their owners take out: sticky and writable by
// all, like /tmp. What others put there is used only as Linux's protected_symlinks and
// protected_regular rules use it, on every machine, whatever the system is set to.
bool IsStickyShared(const struct stat& folder);

// Whether an entry owned by `owner` in `folder` (a link to follow, a file to write) may be used:
// in a sticky shared folder only one of this process's user or of the folder's owner. Inside a
// user namespace the system shows every id without a mapping there as one overflow id, so an
// owner without a mapping is never taken for anyone, nor is this process's user where it has
// none: those the namespace cannot tell apart are refused, as the system would refuse anyone
// else's.
bool MayUseInFolder(const struct stat& folder, uid_t owner);

// Whether anyone but the folder's owner may put entries into `folder`: it is sticky, or writable
// by its group or by all. A program found in such a folder may be anyone's.
bool OthersMayWrite(const struct stat& folder);

// Whether a program owned by `owner` in `folder` may be started: in a folder others may write,
// only one of this process's user or of root, so that nobody else's program runs as the user (or
// as root). In a user namespace an owner without a mapping is nobody's, as above.
bool MayRunFromFolder(const struct stat& folder, uid_t owner);

}  // namespace platform_linux
