#include "launch/posix/FileLock.h"

#include "launch/EInOutError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace {
// True for the errors of a lock that conflicts; other failures mean the file system has no
// locks of that kind, and the file is used without.
bool IsConflict(int error) {
    return error == EWOULDBLOCK || error == EAGAIN || error == EACCES;
}
} // namespace

void LockFile(int fd, LockKind kind) {
    if (::flock(fd, (kind == LockKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) < 0 &&
        IsConflict(errno)) {
        throw EInOutError(EInOutError::kSharingViolation);
    }
    struct flock range {};
    range.l_type = kind == LockKind::Shared ? F_RDLCK : F_WRLCK;
    range.l_whence = SEEK_SET; // l_start 0 and l_len 0: the whole file, however long it grows
    if (::fcntl(fd, F_OFD_SETLK, &range) < 0 && IsConflict(errno)) {
        throw EInOutError(EInOutError::kSharingViolation);
    }
}
