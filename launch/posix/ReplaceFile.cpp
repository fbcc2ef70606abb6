#include "launch/ReplaceFile.h"

#include "launch/posix/FileDescriptor.h"
#include "launch/posix/FileLock.h"
#include "launch/posix/SystemFileError.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr int kMostSymbolicLinks = 40; // as the kernel follows them

[[noreturn]] void ThrowSystemError(int error = errno) {
    throw SystemFileError(error);
}

// Writes every piece, at the descriptor's current position.
void WriteAll(int fd, const std::vector<std::string_view>& pieces) {
    std::vector<iovec> vectors;
    for (const auto piece : pieces) {
        if (!piece.empty()) {
            vectors.push_back({const_cast<char*>(piece.data()), piece.size()});
        }
    }
    std::size_t next = 0;
    while (next < vectors.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(vectors.size() - next, IOV_MAX));
        ssize_t written = ::writev(fd, vectors.data() + next, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowSystemError();
        }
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

// Writes the pieces over the start of an open file and cuts it after them. Writing before cutting
// reuses the file's blocks, so a nearly full disk is less likely to refuse the write.
void WriteInPlace(int fd, const struct stat& status, const std::vector<std::string_view>& pieces) {
    if (!S_ISREG(status.st_mode)) {
        WriteAll(fd, pieces);
        return;
    }
    if (::lseek(fd, 0, SEEK_SET) < 0) {
        ThrowSystemError();
    }
    WriteAll(fd, pieces);
    const off_t length = ::lseek(fd, 0, SEEK_CUR);
    if (length < 0 || ::ftruncate(fd, length) < 0) {
        ThrowSystemError();
    }
    SyncToDisk(fd);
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
// Keep() is called.
class NewFileBeside {
public:
    explicit NewFileBeside(const fs::path& target) {
        static constexpr char kLetters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::random_device random;
        std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string tail(8, '\0');
            for (auto& c : tail) {
                c = kLetters[pick(random)];
            }
            path_ = target.parent_path() / ("." + target.filename().string() + "." + tail);
            file_ = FileDescriptor(
                ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
            if (file_ || errno != EEXIST) {
                break;
            }
        }
        error_ = file_ ? 0 : errno;
    }
    NewFileBeside(const NewFileBeside&) = delete;
    NewFileBeside& operator=(const NewFileBeside&) = delete;
    ~NewFileBeside() {
        if (!kept_ && error_ == 0) {
            file_.reset();
            ::unlink(path_.c_str());
        }
    }

    int error() const { return error_; } // errno of a failed creation, 0 when created
    FileDescriptor& file() { return file_; }
    const fs::path& path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    fs::path path_;
    FileDescriptor file_;
    int error_ = 0;
    bool kept_ = false;
};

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
    // O_NONBLOCK only so that opening a FIFO does not wait for a reader.
    FileDescriptor old(::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat oldStatus {};
    if (old) {
        if (::fstat(old.get(), &oldStatus) < 0 ||
            ::fcntl(old.get(), F_SETFL, ::fcntl(old.get(), F_GETFL) & ~O_NONBLOCK) < 0) {
            ThrowSystemError();
        }
        // Root may open any file for writing; a read-only file is judged by its bits.
        if ((oldStatus.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            throw EInOutError(EInOutError::kAccessDenied);
        }
        LockFile(old.get(), LockKind::Exclusive);
        if (!S_ISREG(oldStatus.st_mode)) {
            WriteInPlace(old.get(), oldStatus, pieces);
            return;
        }
    } else if (errno != ENOENT) {
        ThrowSystemError();
    }

    const fs::path target = FollowSymbolicLinks(name);
    NewFileBeside fresh(target);
    if (fresh.error() != 0) {
        if (old && IsRefusedPermission(fresh.error())) {
            WriteInPlace(old.get(), oldStatus, pieces);
            if (old.reset() < 0) {
                ThrowSystemError();
            }
            return;
        }
        ThrowSystemError(fresh.error());
    }
    const int fd = fresh.file().get();
    WriteAll(fd, pieces);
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
    if (fresh.file().reset() < 0) {
        ThrowSystemError();
    }
    if (::rename(fresh.path().c_str(), target.c_str()) < 0) {
        ThrowSystemError();
    }
    fresh.Keep();
    SyncFolder(target.parent_path());
}
