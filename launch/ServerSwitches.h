#pragma once

// Whether the server's command line gives the server the switches that the player filled in, as
// the server's own splitting of the line (SplitCommandLine) will see them.

#include "launch/CommandLineSplit.h"
#include "launch/LaunchSettings.h"

#include <string>

// Throws Exception unless the ServerCommandLine of `settings` gives the server exactly "-d", one
// argument beginning with "-c", one beginning with "-n" when the server name is not empty, one
// beginning with "-p" when the password is not empty, and nothing else besides the program; and
// unless each of these carries its field's text as typed, but for the quote characters, which
// the server's splitting drops (a name like My "Big" Server still starts). Each field's switch
// (see ServerTextSwitches) is judged on its own, as it stands between the blank before it and
// the blank or the line's end after it; the first that would move or add switches, or carry a
// changed text, is the field at fault.
// The message names that field and says how; it never repeats the password. The switches are
// read with the lead bytes of `isLeadByte`, the code page's that the server's runtime reads the
// line in: this system's by default.
void RequireServerSwitches(const LaunchSettings& settings,
                           LeadByteRule isLeadByte = IsSystemLeadByte);
