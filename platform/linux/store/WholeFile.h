#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/linux/store/FilePlace.h"

// Whole-file reads and replacements for the profile services. Each returns 0, an errno value
// or one of the services' own codes (platform/linux/ServiceErrors.h). A file over 4 MiB, far
// beyond any settings file, is neither read nor written: EFBIG.
//
// The path is resolved once (FindFilePlace: links followed as the system would, another user's
// link in a shared sticky folder not at all); from then on everything goes through descriptors
// held from that walk, so nothing swapped on the path meanwhile redirects any of it. A read
// holds the file's lock shared and a store exclusive (TLockWait), so that the stores of several
// programs follow one another whole, by whatever name they reach the file; a lock not had in
// time is gone without. A FIFO, socket or device is never opened: ErrorNotRegularFile; a
// directory gives EISDIR.

// Reads a regular file whole.
int ReadWholeFile(const char* path, std::string& bytes);

// The file a store replaces, held from its read to its replacement: the folder the walk found,
// and the file itself, open for writing and locked (its lock goes with the descriptor). A
// missing file has only its place; its store creates it only where no file has the name.
class TReplaceTarget {
 public:
  platform_linux::TFilePlace place;
  platform_linux::TFileDescriptor file;
  bool exists = false;
  struct stat status {};
};

// Finds the target, locks it and reads the file's bytes (none for a missing file). Refuses a
// file that the caller may not write, a file on a read-only file system, and a file without any
// write permission bit: root may write anything, but a read-only settings file must stay as it
// is even then. In a sticky shared folder a file of anyone but the user and the folder's owner
// is refused (ErrorFileNotOwnedInSharedFolder), as protected_regular refuses to open it for a
// create: anyone may have put it there.
int PrepareReplace(const char* path, TReplaceTarget& target, std::string& bytes);

// Replaces the target's contents, `old` (as PrepareReplace read them), with `bytes`.
//
// A new file beside the target, renamed over it, lets a reader see either the old file or the
// new one whole; but a rename makes a new file, so it is used only where the new file keeps
// everything the old one had: the owner, the group and the mode, no extended attribute or ACL,
// a single link, no mount on either name, and a folder that takes new files. Otherwise the file
// is overwritten in place: the new text goes first to a temporary file beside it, where the
// folder allows one (the copy of the new text while the overwrite runs); room for the larger
// text is reserved in the file without changing its length, the text is written, the file cut
// to its length and flushed; if any of that fails the old text is written back. A missing file
// is created by the rename.
//
// Before the overwrite the copy is renamed from ".tmp" to ".recover": a store killed midway
// leaves the whole new text there. Temporary files of this naming that a killed store left
// behind are removed first, a ".recover" one only once the file holds its text.
//
// The name must still lead to the file that was read (or still to no file), and the file must
// have the length and times it had at the read: where a program that does not take the lock
// replaced, wrote or created it meanwhile, nothing is written and the result is
// ErrorFileChangedMeanwhile, so that the caller can read and edit it afresh.
int ReplaceWholeFile(const TReplaceTarget& target, std::string_view old, std::string_view bytes);

// The mark that a recovery copy's name gives of the text it was to replace
// ("<file>.<process id>-<count>-<mark>.recover"): 16 hexadecimal digits.
std::string RecoveryMark(std::string_view text);
