#pragma once

#include <chrono>

// Waits until the session bus has answered a connection of its own, or `deadline`. Qt connects
// to the session bus without a time limit, in the keyring store and by itself (accessibility,
// themes): a bus that takes connections but never answers would freeze the program where Qt
// first connects, and hold Qt's D-Bus thread, which the program's exit waits for. So the bus is
// first tried here, on a thread of its own and with libdbus's connection calls only (never its
// shared bus connections, whose lock a hung try would keep), and Qt's connection is made only
// once this one is through.
//
// A bus that has not answered by the deadline stays silent for the rest of the program: every
// later wait fails at once, and the session bus's address is replaced by one that fails at once,
// so that no later connection of Qt's waits for it either (programs started afterwards inherit
// that address). The try itself is left to end by itself.
//
// Throws KeyringError with the reason when the bus refused the connection (noBus when there was
// none to connect to) or did not answer.
// Takes the try started ahead when there is one.
void AwaitSessionBus(std::chrono::steady_clock::time_point deadline);

// Starts a try at the bus now, given up at `deadline`, for the next AwaitSessionBus: so that the
// program's start can run it while Qt starts, which needs no application object yet.
void TrySessionBusAhead(std::chrono::steady_clock::time_point deadline);
