#pragma once

#include "launch/Exception.h"

#include <string>

// A failed step on the settings file. It carries an error number beside the message:
//   2 "File not found", 3 "Invalid filename", 4 "Too many open files", 5 "File access denied",
//   106 "Invalid numeric input", any other number "I/O error <number>". A line of launcher.ini
//   that the reader cannot take (kUnreadableLine) carries a message of its own that names it.
class EInOutError : public Exception {
public:
    static constexpr int kFileNotFound = 2;
    static constexpr int kInvalidFilename = 3;
    static constexpr int kTooManyOpenFiles = 4;
    static constexpr int kAccessDenied = 5;
    static constexpr int kSharingViolation = 32; // another program's lock is in the way
    static constexpr int kInvalidNumericInput = 106;
    static constexpr int kUnreadableLine = 100; // too long, or text that cannot be converted

    // The error of that number, with the message the number stands for.
    explicit EInOutError(int errorCode);

    // The error of that number with the plain message "I/O error <number>", for a number that
    // is not the table's own although its value may be in the table.
    static EInOutError WithPlainMessage(int errorCode);

    // The error kUnreadableLine with `message`, which says which line and why.
    static EInOutError UnreadableLine(const std::string& message);

    int errorCode() const { return errorCode_; }

    // The platform's own error number that caused this error (errno, or Windows' error code), 0
    // when it did not come from the system.
    int systemError() const { return systemError_; }

    // This error, as caused by the platform's error number `systemError`.
    EInOutError CausedBy(int systemError) const;

private:
    EInOutError(int errorCode, const std::string& message);

    int errorCode_;
    int systemError_ = 0;
};
