#pragma once

#include "launch/Exception.h"

#include <string>

// The protected password storage could not keep or give the password. The message is a whole
// sentence for the error box, naming the storage and the reason ("The server password could not
// be read from the keyring: the keyring did not answer"). The settings file has been written
// when a save raises it, so the window need not stay open for it.
class PasswordStoreError : public Exception {
public:
    // Missing: the desktop offers no such storage at all (no keyring service, no session bus),
    // so nothing can be kept there and nothing kept there can be lost. Refused: a storage is
    // there and failed (no answer in time, a dismissed prompt, a locked entry, an odd answer).
    enum class Cause { Refused, Missing };

    explicit PasswordStoreError(const std::string& message, Cause cause = Cause::Refused)
        : Exception(message), cause_(cause) {}

    Cause cause() const { return cause_; }

private:
    Cause cause_;
};
