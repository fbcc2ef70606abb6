#pragma once

// Writes a file so that it is never found half-written.

#include <string>
#include <string_view>
#include <vector>

// Gives the file `name` the bytes of `pieces`, one after another.
//
// The bytes go to a new file in the same folder, are flushed to disk, and the new file is then
// renamed over the old one, so the old content stays whole until the new content is complete;
// on any failure the old file is left as it was and the new one is removed. The old file's
// permission bits (and, where the process may, its owner) carry over; a symbolic link is followed
// and the file that it names is replaced, except on Linux in a folder where someone other than
// the player or root could have planted it (see launch/PlantedFolder.h): such a link is never
// opened nor followed, and gives EInOutError 5 with ELOOP as its system error. A new file gets
// the usual bits less the umask.
//
// An existing file whose permission bits allow no writing at all is read-only and is not
// replaced, even for root; it gives EInOutError 5, as does a directory of that name. The old file
// is locked exclusively throughout (EInOutError 32 when another program holds a lock on it).
//
// Only a regular file is replaced: a name that is a device, a FIFO or a socket (also behind a
// symbolic link) gives EInOutError 5 and is never opened.
//
// Where the folder refuses new files, or the system refuses to rename a new file over this one
// (someone else's file in a sticky folder, a file that is a mount point), but the file itself may
// be written, the bytes are written into the file itself instead. The room for a longer content is
// reserved first, so that a full disk or a quota fails before any old byte is touched (the old
// content stays whole then).
//
// What an earlier save left behind when it crashed (a new file that was never renamed) is
// removed by the next save that succeeds in the same folder: only regular files of this user
// that bear the new files' naming pattern (".<name>." and eight letters or digits) and that no
// running save holds locked.
//
// Every failure throws EInOutError, the first one counts.
void ReplaceFile(const std::string& name, const std::vector<std::string_view>& pieces);
