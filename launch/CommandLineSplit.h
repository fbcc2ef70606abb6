#pragma once

// Splits a command line into a program's arguments by the rules of the Microsoft C runtime,
// so that a program started here receives what the same line would give it on Windows.

#include <string>
#include <vector>

// The first argument is the program's path: double quotes group there and are dropped, and
// backslashes are literal. For the arguments after it:
// - blanks and tabs outside a quoted run separate arguments; a run of them counts as one;
// - a double quote opens or closes a quoted run and is dropped; inside a quoted run a pair of
//   double quotes gives one literal double quote and the run goes on;
// - backslashes are literal unless a double quote follows them: then 2n backslashes give n and
//   the quote acts as above, 2n+1 give n and a literal double quote;
// - a line that ends inside a quoted run ends its last argument there.
std::vector<std::string> SplitCommandLine(const std::string& line);
