/*
 * Pairs error numbers with messages. The public constructor looks the message up, while
 * WithPlainMessage and UnreadableLine pass their own to the private one.
 */
#include "launch/EInOutError.h"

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
    // kSharingViolation also lands here and reads "I/O error 32".
    default:
        return OtherErrorMessage(errorCode);
    }
}
} // namespace

EInOutError::EInOutError(int errorCode) : EInOutError(errorCode, MessageFor(errorCode)) {}

EInOutError::EInOutError(int errorCode, const std::string& message)
    : Exception(message), errorCode_(errorCode) {}

EInOutError EInOutError::WithPlainMessage(int errorCode) {
    // Goes past the table: 2 gives "I/O error 2", not "File not found".
    return EInOutError(errorCode, OtherErrorMessage(errorCode));
}

EInOutError EInOutError::UnreadableLine(const std::string& message) {
    return EInOutError(kUnreadableLine, message);
}

EInOutError EInOutError::CausedBy(int systemError) const {
    // Changes a copy, so the error it is called on keeps its own systemError_.
    EInOutError error = *this;
    error.systemError_ = systemError;
    return error;
}
