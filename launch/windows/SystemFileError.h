#pragma once

// The EInOutError of a failed Windows file call: the system's error number as it is, so that 2,
// 3, 4 and 5 carry their own messages and any other number reads "I/O error <number>".

#include "launch/EInOutError.h"

#include <windows.h>

inline EInOutError SystemFileError(DWORD error = GetLastError()) {
    return EInOutError(static_cast<int>(error));
}
