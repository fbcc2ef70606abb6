#include "launch/ReadFileHead.h"

#include "launch/posix/FileDescriptor.h"
#include "launch/posix/FileLock.h"
#include "launch/posix/PlantedFolderFacts.h"
#include "launch/posix/SystemFileError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Nothing for a folder; EInOutError 5 for anything else that is not a regular file, which might
// never end (/dev/zero) or never answer (a FIFO without data).
bool IsFolderElseRegular(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return true;
    }
    if (!S_ISREG(status.st_mode)) {
        throw EInOutError(EInOutError::kAccessDenied);
    }
    return false;
}
} // namespace

std::optional<std::string> ReadFileHead(const std::string& name, std::size_t most,
                                        bool* othersMayHaveWritten) {
    if (othersMayHaveWritten != nullptr) {
        *othersMayHaveWritten = false;
    }
    // The file is looked up in its folder as opened, so that what is judged is what is read.
    const OpenedFolder folder = OpenFolderOf(name);
    if (!folder.folder) {
        if (folder.error == ENOENT || folder.error == ENOTDIR) {
            return std::nullopt;
        }
        throw SystemFileError(folder.error);
    }
    // A symbolic link in a folder where others could have planted it is never followed.
    const bool planted = folder.othersMayPlant;
    // Only a regular file is ever opened: a device, a FIFO or a socket is refused unopened.
    struct stat named {};
    if (::fstatat(folder.folder.get(), folder.name.c_str(), &named,
                  planted ? AT_SYMLINK_NOFOLLOW : 0) < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        throw SystemFileError(errno);
    }
    // Another user's FIFO, device or socket there is as much planted as a link.
    if (planted && IsPlantedName(named, OthersFolder::NoFile)) {
        throw PlantedLinkError();
    }
    if (IsFolderElseRegular(named)) {
        return std::nullopt;
    }
    // O_NONBLOCK only so that a name turned FIFO since does not wait for a writer.
    FileDescriptor file(
        ::openat(folder.folder.get(), folder.name.c_str(),
                 O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (planted ? O_NOFOLLOW : 0)));
    if (!file) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        if (planted && errno == ELOOP) {
            throw PlantedLinkError(); // a link planted since
        }
        throw SystemFileError(errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) < 0 ||
        ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) < 0) {
        throw SystemFileError(errno);
    }
    if (IsFolderElseRegular(status)) {
        return std::nullopt;
    }
    LockFile(file.get(), LockKind::Shared);
    // Judged from the file as opened, whatever its name has become since.
    if (othersMayHaveWritten != nullptr) {
        *othersMayHaveWritten =
            OthersMayHaveWritten(folder.facts, OpenFileFacts(file.get(), status), ::geteuid());
    }

    std::string bytes;
    bytes.reserve(std::min(most, static_cast<std::size_t>(std::max<off_t>(status.st_size, 0))));
    constexpr std::size_t kBlock = 64 * 1024;
    while (bytes.size() < most) {
        const std::size_t used = bytes.size();
        bytes.resize(std::min(most, used + std::max(kBlock, bytes.capacity() - used)));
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
            break;
        }
    }
    return bytes;
}
