#pragma once

#include "launch/EInOutError.h"

// The EInOutError number of a call, 0 when it succeeds; any other error escapes.
template <typename Call> int ErrorCodeOf(Call call) {
    try {
        call();
    } catch (const EInOutError& error) {
        return error.errorCode();
    }
    return 0;
}
