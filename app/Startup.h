#pragma once

// From the built application to the end of its event loop: the launcher window with its settings
// loaded, shown and run.

#include "launch/PasswordStore.h"

class SessionEnd;

// Builds the window (FormCreate loads the settings, and shows its error before the window is
// visible), shows it and runs the event loop; returns the exit code. When the desktop session
// ends while the window is being built, during the start-up error box, say, the window is never
// shown and nothing is saved: the result is 0 at once. Once the window runs, the session's end
// stops its handlers, so input still queued saves and starts nothing.
int RunLauncher(SessionEnd& sessionEnd, PasswordStore& passwords);
