#pragma once

#include <chrono>
#include <functional>

// Waits for the keyring, by `deadline` at the latest, until `done` is true; false when the
// deadline came first. Meanwhile the program's windows keep painting and its timers and other
// events run, but the player's input is held back until the wait is over, so that no handler of
// the player's runs in the middle of another. `done` is asked again after each event: whatever
// it waits for must arrive as an event of this thread (a signal, a D-Bus reply's watcher).
bool WaitUntil(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& done);
