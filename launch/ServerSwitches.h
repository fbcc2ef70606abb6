#pragma once

// Whether the server's command line gives the server the switches that the player filled in, as
// the server's own splitting of the line (SplitCommandLine) will see them.

#include "launch/CommandLineSplit.h"
#include "launch/LaunchSettings.h"

#include <string>

// Throws Exception unless `line`, the ServerCommandLine of `settings`, splits into exactly "-d",
// one argument beginning with "-c", one beginning with "-n" when the server name is not empty,
// one beginning with "-p" when the password is not empty, and nothing else besides the program;
// and unless each of these carries its field's text as typed, but for the quote characters, which
// the server's splitting drops (a name like My "Big" Server still starts).
// The message names the field whose text would move or add switches and says how; it never
// repeats the password. The line is split with the lead bytes of `isLeadByte`, the code page's
// that the server's runtime reads it in: this system's by default.
void RequireServerSwitches(const LaunchSettings& settings, const std::string& line,
                           LeadByteRule isLeadByte = IsSystemLeadByte);
