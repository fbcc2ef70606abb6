#pragma once

// The program's command line on Windows, quorbel-launcher.exe [--help | --version | [--]
// GAME-FOLDER] (launch/LauncherArguments.h), taken before the window is built.

#include <optional>

// Reads the whole command line (GetCommandLineW, as UTF-8) by the Microsoft C runtime's rules, so
// that a shortcut's quoted folder is one argument. A GUI program has no console, so every answer
// is a box captioned "Quorbel": the usage for --help and the version for --version (exit code
// 0), the problem and the usage for a wrong command line (exit code 2). A game folder is made the
// current folder at once, by its UTF-16 name, whatever the ANSI code page holds; a folder that
// cannot be made so gets an error box naming it, and the exit code 2. Returns the exit code when
// the program ends here, nothing when the window is to be shown.
std::optional<int> TakeCommandLine();
