#pragma once

// The command lines of the game client and of the dedicated server.

#include "launch/LaunchSettings.h"

#include <string>

// The game client's line, from the resolution row, the window mode and the detail row: numbers
// and table texts only.
std::string GameCommandLine(const LaunchSettings& settings);

// The dedicated server's line, from the players text, the server name and the password. A text
// with a line break is a caller's error (std::logic_error): a line never holds one.
std::string ServerCommandLine(const LaunchSettings& settings);
