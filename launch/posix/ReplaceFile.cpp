#include "launch/ReplaceFile.h"

#include "launch/NewFileName.h"

#include "launch/posix/FileDescriptor.h"
#include "launch/posix/FileLock.h"
#include "launch/posix/PlantedFolderFacts.h"
#include "launch/posix/SystemFileError.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr int kMostSymbolicLinks = 40; // as the kernel follows them

[[noreturn]] void ThrowSystemError(int error = errno) {
    throw SystemFileError(error);
}

off_t TotalSize(const std::vector<std::string_view>& pieces) {
    off_t total = 0;
    for (const auto piece : pieces) {
        total += static_cast<off_t>(piece.size());
    }
    return total;
}

// Writes the bytes from `begin` to `end` of the pieces, one after another, at the same offsets
// of the file.
void WriteRange(int fd, const std::vector<std::string_view>& pieces, off_t begin, off_t end) {
    std::vector<iovec> vectors;
    off_t at = 0;
    for (const auto piece : pieces) {
        const off_t pieceEnd = at + static_cast<off_t>(piece.size());
        const off_t from = std::max(at, begin);
        const off_t to = std::min(pieceEnd, end);
        if (from < to) {
            vectors.push_back({const_cast<char*>(piece.data()) + (from - at),
                               static_cast<std::size_t>(to - from)});
        }
        at = pieceEnd;
    }
    off_t offset = begin;
    std::size_t next = 0;
    while (next < vectors.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(vectors.size() - next, IOV_MAX));
        ssize_t written = ::pwritev(fd, vectors.data() + next, count, offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowSystemError();
        }
        offset += written;
        while (next < vectors.size() &&
               static_cast<std::size_t>(written) >= vectors[next].iov_len) {
            written -= static_cast<ssize_t>(vectors[next].iov_len);
            ++next;
        }
        if (written > 0) {
            vectors[next].iov_base = static_cast<char*>(vectors[next].iov_base) + written;
            vectors[next].iov_len -= static_cast<std::size_t>(written);
        }
    }
}

void SyncToDisk(int fd) {
    // EINVAL: the file system cannot sync this file; there is nothing to wait for.
    if (::fsync(fd) < 0 && errno != EINVAL) {
        ThrowSystemError();
    }
}

// Writes the pieces over an open regular file of `oldLength` bytes and cuts it after them. The
// room for a longer content is taken first, so that a full disk or a quota fails before any old
// byte is touched; the old length is given back then. Writing over the old bytes before cutting
// reuses the file's blocks.
void WriteInPlace(int fd, off_t oldLength, const std::vector<std::string_view>& pieces) {
    const off_t length = TotalSize(pieces);
    off_t left = length; // what is still to be written, from the start
    if (length > oldLength) {
        try {
            const int error = ::posix_fallocate(fd, 0, length);
            if (error == EOPNOTSUPP) {
                // No reservation on this file system: the bytes beyond the old end go first and
                // take the room, still before the old bytes are touched.
                WriteRange(fd, pieces, oldLength, length);
                left = oldLength;
            } else if (error != 0) {
                ThrowSystemError(error);
            }
        } catch (const EInOutError&) {
            [[maybe_unused]] const int ignored = ::ftruncate(fd, oldLength);
            throw;
        }
    }
    WriteRange(fd, pieces, 0, left);
    if (::ftruncate(fd, length) < 0) {
        ThrowSystemError();
    }
    SyncToDisk(fd);
}

// WriteInPlace on the locked old file, which is closed then.
void WriteInPlaceAndClose(FileDescriptor& old, off_t oldLength,
                          const std::vector<std::string_view>& pieces) {
    WriteInPlace(old.get(), oldLength, pieces);
    if (old.reset() < 0) {
        ThrowSystemError();
    }
}

// The path of the file that `name` stands for after following symbolic links; that file need
// not exist.
fs::path FollowSymbolicLinks(const fs::path& name) {
    fs::path path = name;
    for (int hops = 0; hops <= kMostSymbolicLinks; ++hops) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) < 0) {
            if (errno == ENOENT) {
                return path;
            }
            ThrowSystemError();
        }
        if (!S_ISLNK(status.st_mode)) {
            return path;
        }
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            ThrowSystemError();
        }
        target.resize(static_cast<std::size_t>(length));
        path = path.parent_path() / target; // an absolute target replaces the folder
    }
    ThrowSystemError(ELOOP);
}

// A new file beside `target`, named after it with a random tail; it is removed again unless
// Keep() is called. It is locked (flock) while it is open, so that SweepLeftovers can tell it
// from what a crashed save left.
class NewFileBeside {
public:
    explicit NewFileBeside(const fs::path& target) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = target.parent_path() / NewFileName(target.filename().string());
            file_ = FileDescriptor(
                ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
            if (file_ || errno != EEXIST) {
                break;
            }
        }
        error_ = file_ ? 0 : errno;
        if (file_) {
            // Nobody else knows the name yet; a file system without locks goes without.
            ::flock(file_.get(), LOCK_EX | LOCK_NB);
        }
    }
    NewFileBeside(const NewFileBeside&) = delete;
    NewFileBeside& operator=(const NewFileBeside&) = delete;
    ~NewFileBeside() {
        if (!kept_ && error_ == 0) {
            ::unlink(path_.c_str()); // before the lock goes with the descriptor
        }
    }

    int error() const { return error_; } // errno of a failed creation, 0 when created
    FileDescriptor& file() { return file_; }
    const fs::path& path() const { return path_; }
    void Keep() { kept_ = true; }

    // Removes the new file at once, giving its room back.
    void Remove() {
        if (!kept_ && error_ == 0) {
            ::unlink(path_.c_str());
        }
        kept_ = true;
        file_.reset();
    }

private:
    fs::path path_;
    FileDescriptor file_;
    int error_ = 0;
    bool kept_ = false;
};

// Removes what saves that crashed left beside `target`: files named as NewFileBeside names them,
// regular, of this user, and not locked by a save that is running. Nothing else is touched, and
// an entry that cannot be judged is left as it is.
void SweepLeftovers(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    DIR* const listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    const int folderFd = ::dirfd(listing);
    const std::string fileName = target.filename().string();
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat named {};
        if (!IsNewFileName(name, fileName) ||
            ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) < 0 ||
            !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) {
            continue;
        }
        FileDescriptor file(::openat(folderFd, name.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        if (file && ::fstat(file.get(), &opened) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(folderFd, name.c_str(), 0);
        }
    }
    ::closedir(listing);
}

bool IsRefusedPermission(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Flushes a folder's entries to disk, so that a rename in it survives a crash; a file system that
// cannot do so is left as it is.
void SyncFolder(const fs::path& folder) {
    FileDescriptor directory(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory) {
        ::fsync(directory.get());
    }
}
} // namespace

void ReplaceFile(const std::string& name, const std::vector<std::string_view>& pieces) {
    // In a folder where others could have planted a symbolic link, no link is followed: the file
    // is looked up in the folder as opened, and a new file replaces the name itself.
    const FolderAndName parts = SplitFolder(name);
    const FileDescriptor folder(::open(parts.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat folderStatus {};
    const bool planted = folder && ::fstat(folder.get(), &folderStatus) == 0 &&
                         OthersMayPlantInFolder(parts.folder, folderStatus);
    // Only a regular file is ever opened: a device, a FIFO or a socket is refused unopened.
    struct stat named {};
    if (planted) {
        if (::fstatat(folder.get(), parts.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0) {
            // Another user's FIFO or folder there is as much planted as a link.
            if (S_ISLNK(named.st_mode) ||
                (!S_ISREG(named.st_mode) && named.st_uid != ::geteuid())) {
                throw PlantedLinkError();
            }
            if (!S_ISREG(named.st_mode)) {
                throw EInOutError(EInOutError::kAccessDenied);
            }
        }
    } else if (::stat(name.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        throw EInOutError(EInOutError::kAccessDenied);
    }
    // O_NONBLOCK only so that a name turned FIFO since does not wait for a reader.
    constexpr int kOpenOld = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    FileDescriptor old(planted ? ::openat(folder.get(), parts.name.c_str(), kOpenOld | O_NOFOLLOW)
                               : ::open(name.c_str(), kOpenOld));
    struct stat oldStatus {};
    if (old) {
        if (::fstat(old.get(), &oldStatus) < 0 ||
            ::fcntl(old.get(), F_SETFL, ::fcntl(old.get(), F_GETFL) & ~O_NONBLOCK) < 0) {
            ThrowSystemError();
        }
        if (!S_ISREG(oldStatus.st_mode)) {
            throw EInOutError(EInOutError::kAccessDenied);
        }
        // Root may open any file for writing; a read-only file is judged by its bits, and refused
        // as the system refuses it to anyone else.
        if ((oldStatus.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            ThrowSystemError(EACCES);
        }
        LockFile(old.get(), LockKind::Exclusive);
    } else if (planted && errno == ELOOP) {
        throw PlantedLinkError(); // a link planted since
    } else if (errno != ENOENT) {
        ThrowSystemError();
    }

    const fs::path target = planted ? fs::path(name) : FollowSymbolicLinks(name);
    NewFileBeside fresh(target);
    if (fresh.error() != 0) {
        if (old && IsRefusedPermission(fresh.error())) {
            WriteInPlaceAndClose(old, oldStatus.st_size, pieces);
            return;
        }
        ThrowSystemError(fresh.error());
    }
    const int fd = fresh.file().get();
    WriteRange(fd, pieces, 0, TotalSize(pieces));
    if (old) {
        // Only root may give a file away; anyone else's new file stays their own.
        if (oldStatus.st_uid != ::geteuid() || oldStatus.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd, oldStatus.st_uid, oldStatus.st_gid);
        }
        // A file system without permission bits (FAT) refuses them; there is nothing to keep.
        if (::fchmod(fd, oldStatus.st_mode & 07777) < 0 && errno != EPERM && errno != EOPNOTSUPP) {
            ThrowSystemError();
        }
    }
    SyncToDisk(fd);
    // Renamed while still open and locked, so that no other save takes it for a leftover; its
    // bytes are on disk, so closing it has nothing left to report.
    if (::rename(fresh.path().c_str(), target.c_str()) < 0) {
        const int error = errno;
        // The name may not be replaced, but the file itself may be written: someone else's file
        // in a sticky folder (EPERM), a file that is a mount point (EBUSY) or on another file
        // system than its name (EXDEV).
        if (old && (error == EPERM || error == EBUSY || error == EXDEV)) {
            fresh.Remove();
            WriteInPlaceAndClose(old, oldStatus.st_size, pieces);
            return;
        }
        ThrowSystemError(error);
    }
    fresh.Keep();
    fresh.file().reset();
    SyncFolder(target.parent_path());
    SweepLeftovers(target);
}
