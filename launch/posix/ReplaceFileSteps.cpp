// ReplaceFile's steps on Linux. The old file is locked (flock and a record lock) and stays open
// until the new file has taken its name, which is renamed over it while still open and locked
// (flock), so that no other save takes it for a leftover. A symbolic link is followed and the file
// it names is replaced, except in a folder where others could have planted it: there the file is
// looked up in the folder as opened and no link is ever followed. The new file takes the old one's
// permission bits and, where the process may, its owner.

#include "launch/ReplaceFileSteps.h"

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

class PosixFile : public FileForReplacement {
public:
    PosixFile() = default;
    PosixFile(FileDescriptor file, const struct stat& status)
        : file_(std::move(file)), status_(status) {}

    // As the file was opened: a locked file keeps its length.
    std::uint64_t Length() override { return static_cast<std::uint64_t>(status_.st_size); }

    void WriteAt(std::uint64_t offset, const std::vector<std::string_view>& pieces) override {
        std::vector<iovec> vectors;
        for (const std::string_view piece : pieces) {
            vectors.push_back({const_cast<char*>(piece.data()), piece.size()});
        }
        auto at = static_cast<off_t>(offset);
        std::size_t next = 0;
        while (next < vectors.size()) {
            const int count =
                static_cast<int>(std::min<std::size_t>(vectors.size() - next, IOV_MAX));
            ssize_t written = ::pwritev(file_.get(), vectors.data() + next, count, at);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                ThrowSystemError();
            }
            at += written;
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

    bool Reserve(std::uint64_t length) override {
        const int error = ::posix_fallocate(file_.get(), 0, static_cast<off_t>(length));
        if (error != 0 && error != EOPNOTSUPP) {
            ThrowSystemError(error);
        }
        return error == 0;
    }

    void Cut(std::uint64_t length) override {
        if (::ftruncate(file_.get(), static_cast<off_t>(length)) < 0) {
            ThrowSystemError();
        }
    }

    void Flush() override {
        // EINVAL: the file system cannot sync this file; there is nothing to wait for.
        if (::fsync(file_.get()) < 0 && errno != EINVAL) {
            ThrowSystemError();
        }
    }

    FileDescriptor& descriptor() { return file_; }
    const struct stat& status() const { return status_; }

private:
    FileDescriptor file_;
    struct stat status_ {};
};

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

// Flushes a folder's entries to disk, so that a rename in it survives a crash; a file system that
// cannot do so is left as it is.
void SyncFolder(const fs::path& folder) {
    FileDescriptor directory(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory) {
        ::fsync(directory.get());
    }
}

class PosixSteps : public ReplaceFileSteps {
public:
    explicit PosixSteps(const std::string& name) : name_(name), folder_(OpenFolderOf(name)) {}
    PosixSteps(const PosixSteps&) = delete;
    PosixSteps& operator=(const PosixSteps&) = delete;
    ~PosixSteps() override { RemoveNew(); }

    FileForReplacement* OpenOld() override {
        const bool planted = folder_.othersMayPlant;
        // Only a regular file is ever opened: a device, a FIFO or a socket is refused unopened.
        struct stat named {};
        if (planted) {
            if (::fstatat(folder_.folder.get(), folder_.name.c_str(), &named,
                          AT_SYMLINK_NOFOLLOW) == 0) {
                // Another user's FIFO or folder there is as much planted as a link.
                if (IsPlantedName(named, OthersFolder::Planted)) {
                    throw PlantedLinkError();
                }
                if (!S_ISREG(named.st_mode)) {
                    throw EInOutError(EInOutError::kAccessDenied);
                }
            }
        } else if (::stat(name_.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
            throw EInOutError(EInOutError::kAccessDenied);
        }
        // O_NONBLOCK only so that a name turned FIFO since does not wait for a reader.
        constexpr int kOpenOld = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        FileDescriptor old(
            planted ? ::openat(folder_.folder.get(), folder_.name.c_str(), kOpenOld | O_NOFOLLOW)
                    : ::open(name_.c_str(), kOpenOld));
        struct stat status {};
        if (old) {
            if (::fstat(old.get(), &status) < 0 ||
                ::fcntl(old.get(), F_SETFL, ::fcntl(old.get(), F_GETFL) & ~O_NONBLOCK) < 0) {
                ThrowSystemError();
            }
            if (!S_ISREG(status.st_mode)) {
                throw EInOutError(EInOutError::kAccessDenied);
            }
            // Root may open any file for writing; a read-only file is judged by its bits, and
            // refused as the system refuses it to anyone else.
            if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
                ThrowSystemError(EACCES);
            }
            LockFile(old.get(), LockKind::Exclusive);
        } else if (planted && errno == ELOOP) {
            throw PlantedLinkError(); // a link planted since
        } else if (errno != ENOENT) {
            ThrowSystemError();
        }
        // In a folder where others could have planted a symbolic link, a new file replaces the
        // name itself.
        target_ = planted ? fs::path(name_) : FollowSymbolicLinks(name_);
        if (!old) {
            return nullptr;
        }
        old_ = PosixFile(std::move(old), status);
        return &old_;
    }

    std::string FileName() const override { return target_.filename().string(); }

    FileForReplacement& CreateNew(const std::string& fileName) override {
        const fs::path path = target_.parent_path() / fileName;
        FileDescriptor file(
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (!file) {
            ThrowSystemError();
        }
        newPath_ = path;
        // Nobody else knows the name yet; a file system without locks goes without.
        ::flock(file.get(), LOCK_EX | LOCK_NB);
        fresh_ = PosixFile(std::move(file), {});
        return fresh_;
    }

    bool NameTaken(const EInOutError& error) const override {
        return error.systemError() == EEXIST;
    }

    bool FolderRefusesNewFiles(const EInOutError& error) const override {
        const int cause = error.systemError();
        return cause == EACCES || cause == EPERM || cause == EROFS;
    }

    void CarryOverFromOld() override {
        const int fd = fresh_.descriptor().get();
        const struct stat& old = old_.status();
        // Only root may give a file away; anyone else's new file stays their own.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
        }
        // A file system without permission bits (FAT) refuses them; there is nothing to keep.
        if (::fchmod(fd, old.st_mode & 07777) < 0 && errno != EPERM && errno != EOPNOTSUPP) {
            ThrowSystemError();
        }
    }

    // Renamed while still open and locked; its bytes are on disk, so closing it has nothing left
    // to report.
    void RenameNewOverOld() override {
        if (::rename(newPath_.c_str(), target_.c_str()) < 0) {
            ThrowSystemError();
        }
        newPath_.clear();
        fresh_.descriptor().reset();
        SyncFolder(target_.parent_path());
    }

    // Someone else's file in a sticky folder (EPERM), a file that is a mount point (EBUSY) or on
    // another file system than its name (EXDEV).
    bool RenameRefusedButFileWritable(const EInOutError& error) const override {
        const int cause = error.systemError();
        return cause == EPERM || cause == EBUSY || cause == EXDEV;
    }

    void RemoveNew() override {
        if (!newPath_.empty()) {
            ::unlink(newPath_.c_str()); // before the lock goes with the descriptor
            newPath_.clear();
        }
        fresh_.descriptor().reset();
    }

    // The old file stays open and locked through the rename.
    FileForReplacement* OldAgain() override { return old_.descriptor() ? &old_ : nullptr; }

    void CloseOld() override {
        if (old_.descriptor().reset() < 0) {
            ThrowSystemError();
        }
    }

    // Only regular files of this user that no running save holds locked (flock) go.
    void SweepFolder(const std::function<bool(const std::string& entry)>& isLeftover) override {
        const fs::path folder =
            target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
        DIR* const listing = ::opendir(folder.c_str());
        if (listing == nullptr) {
            return;
        }
        const int folderFd = ::dirfd(listing);
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            struct stat named {};
            if (!isLeftover(name) ||
                ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) < 0 ||
                !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) {
                continue;
            }
            FileDescriptor file(::openat(
                folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
            struct stat opened {};
            if (file && ::fstat(file.get(), &opened) == 0 && opened.st_dev == named.st_dev &&
                opened.st_ino == named.st_ino && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
                ::unlinkat(folderFd, name.c_str(), 0);
            }
        }
        ::closedir(listing);
    }

private:
    std::string name_;
    OpenedFolder folder_; // where others may plant, the name is looked up in it as opened
    fs::path target_;     // what the new file replaces: the name, or the file its links name
    fs::path newPath_;    // the new file's own name, until it takes the target's
    PosixFile old_;
    PosixFile fresh_;
};
} // namespace

std::unique_ptr<ReplaceFileSteps> SystemReplaceFileSteps(const std::string& name) {
    return std::make_unique<PosixSteps>(name);
}
