#pragma once

#include "launch/Exception.h"
#include "win32/ErrorDisplay.h"

#include <exception>
#include <string>

// Runs one event handler's body so that no error ever leaves it: an exception must not unwind
// through the system's window procedure frames. An error that escapes the body is shown in the
// error display and the caller goes on; whatever the body did before the error stays done.
//
// Returns true when the body ran to its end, false when an error was shown.
template <typename Body> bool Guarded(Body&& body) noexcept {
    std::string message;
    try {
        body();
        return true;
    } catch (const Exception& error) {
        message = error.message();
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "Unexpected error";
    }
    try {
        ShowError(message);
    } catch (...) {
        // Nothing is left to show the failure of the error display itself with.
    }
    return false;
}
