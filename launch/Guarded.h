#pragma once

#include "launch/Exception.h"

#include <exception>
#include <string>

// Runs one event handler's body so that no error ever leaves it: no exception may unwind through
// a toolkit's frames. The message of an error that escapes the body goes to `show`, the front
// end's error display, and the caller goes on; whatever the body did before the error stays done.
// Each front end wraps this as its Guarded(body) with its own display.
//
// Returns true when the body ran to its end, false when an error was shown.
template <typename Show, typename Body> bool RunGuarded(Show&& show, Body&& body) noexcept {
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
        show(message);
    } catch (...) {
        // Nothing is left to show the failure of the error display itself with.
    }
    return false;
}
