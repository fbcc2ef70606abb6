#pragma once

#include <string>

// Starts the program that a command line names, with the line's arguments, and returns at once.
//
// The line is split as Windows splits it; the first argument is the program's path, resolved
// against the current directory, and no shell is involved. The program gets the launcher's
// working directory and environment, runs in a session of its own so that it outlives the
// launcher and its terminal, and is neither waited for nor watched: no handle and no zombie
// stay behind. Throws Exception when the system refuses to start the program, and when the line
// holds a NUL byte, which no argument can carry (the system's text for an invalid argument).
//
// On Linux, a Windows program that the system cannot execute itself is started through Wine:
// the program that the environment variable WINE names, or else `wine` found on PATH, with the
// program's path and the same arguments. When that fails too, the Exception says that Wine could
// not be started, and why.
void StartProgram(const std::string& commandLine);
