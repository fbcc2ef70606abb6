#pragma once

// Reads the head of a file, no more of it than a reader needs, for a load that must see one
// consistent state of it.

#include <cstddef>
#include <optional>
#include <string>

// The bytes of the file `name`, no more than its first `most` (a file may be larger than memory,
// and a reader need not see it all), read under a shared lock, so that nobody writes the file while
// it is being read (EInOutError 32 when another program's lock is in the way). Nothing when there
// is no such file, or a folder of that name. Anything else that is not a regular file (a device, a
// FIFO, a socket, also behind a symbolic link) is never opened: it throws EInOutError 5, since
// it might never end or never answer. On Linux a symbolic link is not followed where someone
// other than the player or root could have planted it (see launch/PlantedFolder.h): it throws
// EInOutError 5 (with ELOOP as its system error). Every other failure throws EInOutError.
// `othersMayHaveWritten`, where given, is set to whether someone other than the player or root
// could have written the bytes read (on Linux, see OthersMayHaveWritten in
// launch/PlantedFolder.h; on Windows never).
std::optional<std::string> ReadFileHead(const std::string& name, std::size_t most,
                                        bool* othersMayHaveWritten = nullptr);
