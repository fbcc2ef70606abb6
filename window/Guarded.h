#pragma once

#include "launch/Guarded.h"
#include "window/ErrorDisplay.h"

#include <utility>

// Runs one event handler so that no error ever leaves it (Qt does not support exceptions thrown
// through its event loop): an escaping error is shown in the error display. The handlers
// themselves know nothing of it; the window's connections guard each call:
//
//     connect(Button2, &QPushButton::clicked, this,
//             [this] { Handle([this] { Button2Click(); }); });
//
// where TForm1::Handle runs Guarded(body) unless the program is ending.
//
// Returns true when the body ran to its end, false when an error was shown.
template <typename Body> bool Guarded(Body&& body) noexcept {
    return RunGuarded(ShowError, std::forward<Body>(body));
}
