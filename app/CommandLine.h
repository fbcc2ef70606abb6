#pragma once

// The program's command line, quorbel-launcher [--help | --version | [--] GAME-FOLDER]
// (launch/LauncherArguments.h), taken before anything else runs.

#include <optional>

// --help and --version are answered on standard output, and a wrong command line with its
// problem and the usage on standard error (exit code 2), all without a display. A game folder is
// entered at once, before anything reads launcher.ini or starts a program, and PWD is set to it,
// so that the launcher and the programs it starts work there exactly as if started there. A folder
// that cannot be entered is named on standard error with the reason, exit code 2; when standard
// error is no terminal (a start from the desktop's menu, whose output no player sees) and the
// desktop's display is named, the message shows in an error box as well. Returns the exit code
// when the program ends here, nothing when the window is to be shown.
std::optional<int> TakeCommandLine(int argc, char* argv[]);
