#pragma once

#include <chrono>
#include <functional>

// What the keyring's waits read the time from: the steady clock, or in tests one that runs ahead
// of it, so that a test sees the time pass without waiting for it.
using KeyringClock = std::function<std::chrono::steady_clock::time_point()>;

// Waits for the keyring, by `deadline` at the latest, until `done` is true; false when the
// deadline came first. Meanwhile the program's windows keep painting and its timers and other
// events run, but the player's input is held back until the wait is over, so that no handler of
// the player's runs in the middle of another. `done` is asked again after each event: whatever
// it waits for must arrive as an event of this thread (a signal, a D-Bus reply's watcher). The
// deadline is a time of `now`.
bool WaitUntil(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& done,
               const KeyringClock& now = std::chrono::steady_clock::now);
