#pragma once

#include "launch/Exception.h"

// The protected password storage is missing or refused to keep the password. The settings file
// has been written when a save raises it, so the window need not stay open for it.
class PasswordStoreError : public Exception {
public:
    using Exception::Exception;
};
