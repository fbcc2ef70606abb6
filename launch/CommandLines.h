#pragma once

// The command lines of the game client and of the dedicated server.

#include "launch/LaunchSettings.h"

#include <string>
#include <vector>

// The game client's line, from the resolution row, the window mode and the detail row: numbers
// and table texts only.
std::string GameCommandLine(const LaunchSettings& settings);

// The dedicated server's line, from the players text, the server name and the password: the
// program, "-d", and the ServerTextSwitches, each after a blank. A text with a line break is a
// caller's error (std::logic_error): a line never holds one.
std::string ServerCommandLine(const LaunchSettings& settings);

// The fields whose texts the server's line hands over, each with a switch of its own.
enum class ServerField { Players, Name, Password };

// A switch of the server's line that hands over a field's text.
struct ServerTextSwitch {
    ServerField field;
    std::string piece; // as the line writes it: -c4, -n"My Quorbel Server"
};

// The switches of the server's line that hand over the fields' texts, in their order there: the
// players text, unquoted, always; the server name and the password, each in quotes, when it is
// not empty. Throws as ServerCommandLine does.
std::vector<ServerTextSwitch> ServerTextSwitches(const LaunchSettings& settings);
