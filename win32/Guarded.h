#pragma once

#include "launch/Guarded.h"
#include "win32/ErrorDisplay.h"

#include <utility>

// Runs one event handler's body so that no error ever leaves it (an exception must not unwind
// through the system's window procedure frames): an escaping error is shown in the error box.
// Returns true when the body ran to its end, false when an error was shown.
template <typename Body> bool Guarded(Body&& body) noexcept {
    return RunGuarded(ShowError, std::forward<Body>(body));
}
