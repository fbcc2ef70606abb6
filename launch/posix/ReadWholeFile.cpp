/*
 * Reads a file to its end under a shared lock; a missing name or a folder gives nothing, other
 * failures throw. Status check, lock and reads share one descriptor, so a rename in between cannot
 * switch files. Its destructor closes the file on every way out.
 */
#include "launch/ReadWholeFile.h"

#include "launch/posix/FileDescriptor.h"
#include "launch/posix/FileLock.h"
#include "launch/posix/SystemFileError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool IsDirectory(const char* name) {
    struct stat status {};
    return ::stat(name, &status) == 0 && S_ISDIR(status.st_mode);
}
} // namespace

std::optional<std::string> ReadWholeFile(const std::string& name) {
    // O_NONBLOCK only so that opening a FIFO does not wait for a writer.
    FileDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file) {
        // A folder without read permission fails with EACCES, yet still counts as no file.
        if (errno == ENOENT || errno == ENOTDIR || (errno == EACCES && IsDirectory(name.c_str()))) {
            return std::nullopt;
        }
        throw SystemFileError(errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) < 0 ||
        ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) < 0) {
        throw SystemFileError(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    LockFile(file.get(), LockKind::Shared);

    std::string bytes;
    if (S_ISREG(status.st_mode)) {
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    constexpr std::size_t kBlock = 64 * 1024;
    for (;;) {
        const std::size_t used = bytes.size();
        // The reserved size is only a hint; reading ends when read gives 0. If one read takes all
        // 100,000 bytes, the next pass adds at least 65,536, gets 0 and trims back to 100,000.
        bytes.resize(used + std::max(kBlock, bytes.capacity() - used));
        const ssize_t got = ::read(file.get(), bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            bytes.resize(used);
            if (errno == EINTR) {
                continue;
            }
            throw SystemFileError(errno);
        }
        bytes.resize(used + static_cast<std::size_t>(got));
        if (got == 0) {
            return bytes;
        }
    }
}
