#pragma once

#include "launch/Guarded.h"
#include "window/ErrorDisplay.h"

#include <utility>

// Runs one event handler's body so that no error ever leaves it (Qt does not support exceptions
// thrown through its event loop): an escaping error is shown in the error display.
//
//     void TForm1::Button2Click() { Guarded([&] { ... }); }
//
// Returns true when the body ran to its end, false when an error was shown.
template <typename Body> bool Guarded(Body&& body) noexcept {
    return RunGuarded(ShowError, std::forward<Body>(body));
}
