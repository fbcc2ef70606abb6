#pragma once

#include <chrono>

// Waits until the session bus has taken a connection, or `deadline`. Qt's own connection to a bus
// that accepts the connection but never answers waits without limit, and holds Qt's D-Bus thread
// while it waits, which the program's exit then waits for in turn: so the bus is first tried with
// a connection of libdbus's own, on a thread of its own, and Qt's is made only once that one is
// through. An attempt that outlasts its wait is left to itself; while it goes on, the bus counts as
// silent, and later waits fail at once rather than start another attempt.
//
// Throws KeyringError with the reason when the bus refused the connection or did not answer.
void AwaitSessionBus(std::chrono::steady_clock::time_point deadline);
