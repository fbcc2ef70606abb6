#include "EInOutError.h"

#include <cerrno>

namespace {
std::string OtherErrorMessage(int errorCode) {
    return "I/O error " + std::to_string(errorCode);
}

std::string MessageFor(int errorCode) {
    switch (errorCode) {
    case EInOutError::kFileNotFound:
        return "File not found";
    case EInOutError::kInvalidFilename:
        return "Invalid filename";
    case EInOutError::kTooManyOpenFiles:
        return "Too many open files";
    case EInOutError::kAccessDenied:
        return "File access denied";
    case EInOutError::kInvalidNumericInput:
        return "Invalid numeric input";
    default:
        return OtherErrorMessage(errorCode);
    }
}
} // namespace

EInOutError::EInOutError(int errorCode) : EInOutError(errorCode, MessageFor(errorCode)) {}

EInOutError::EInOutError(int errorCode, const std::string& message)
    : Exception(message), errorCode_(errorCode) {}

EInOutError EInOutError::FromSystemError(int systemError) {
    switch (systemError) {
    case ENOENT:
    case ENOTDIR:
        return EInOutError(kFileNotFound);
    case ENAMETOOLONG:
        return EInOutError(kInvalidFilename);
    case EMFILE:
    case ENFILE:
        return EInOutError(kTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return EInOutError(kAccessDenied);
    default:
        // Linux numbers overlap the table (EIO is 5): an unmapped errno always reads
        // "I/O error <errno>", never a table message that would misname it.
        return EInOutError(systemError, OtherErrorMessage(systemError));
    }
}
