#pragma once

// Texts of the settings are single lines: a CR or LF in one would tear launcher.ini into other
// lines and a command line into other arguments.

#include <string_view>

inline bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Throws std::logic_error naming the text (`what`, "the server name") when it holds a CR or LF:
// the window's fields never give one, so it is a programming error, never the player's.
void RequireSingleLine(std::string_view text, const char* what);
