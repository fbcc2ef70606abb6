#pragma once

#include <string>

// Starts the program that a command line names, with the line's arguments, and returns at once.
//
// The line is split as Windows splits it; the first argument is the program's path, resolved
// against the current directory, and no shell is involved. The program gets the launcher's
// working directory and environment, runs in a session of its own so that it outlives the
// launcher and its terminal, and is neither waited for nor watched: no handle and no zombie
// stay behind. Throws Exception when the system refuses to start the program.
void StartProgram(const std::string& commandLine);
