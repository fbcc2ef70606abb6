#include "launch/posix/SystemFileError.h"

#include <cerrno>

namespace {
EInOutError ErrorFor(int systemError) {
    switch (systemError) {
    case ENOENT:
    case ENOTDIR:
        return EInOutError(EInOutError::kFileNotFound);
    case ENAMETOOLONG:
        return EInOutError(EInOutError::kInvalidFilename);
    case EMFILE:
    case ENFILE:
        return EInOutError(EInOutError::kTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return EInOutError(EInOutError::kAccessDenied);
    default:
        // Linux numbers overlap the table (EIO is 5): an unmapped errno always reads
        // "I/O error <errno>", never a table message that would misname it.
        return EInOutError::WithPlainMessage(systemError);
    }
}
} // namespace

EInOutError SystemFileError(int systemError) {
    return ErrorFor(systemError).CausedBy(systemError);
}
