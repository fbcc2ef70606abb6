#pragma once

#include "launch/EInOutError.h"

#include "launch/windows/WindowsApi.h"

// The launcher's error for a failed Windows file call: the system's own error number, so that 2,
// 3, 4 and 5 carry their messages and any other number reads "I/O error <number>".
inline EInOutError SystemFileError(DWORD error = GetLastError()) {
    const int code = static_cast<int>(error);
    if (code >= EInOutError::kFileNotFound && code <= EInOutError::kAccessDenied) {
        return EInOutError(code).CausedBy(code);
    }
    // Windows' 106 is not "Invalid numeric input".
    return EInOutError::WithPlainMessage(code).CausedBy(code);
}
