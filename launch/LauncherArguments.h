#pragma once

// The launcher's command line, the same on Linux and Windows:
//
//   quorbel-launcher [--help | --version | [--] GAME-FOLDER]
//
// Read here without any toolkit; each program's entry prints or shows the result its own way.

#include <optional>
#include <string>
#include <vector>

struct LauncherArguments {
    enum class Request {
        Run,     // show the window, in gameFolder when one was given
        Help,    // show the usage and end with 0
        Version, // show the version and end with 0
        Wrong,   // say what is wrong (problem), show the usage and end with 2
    };
    Request request = Request::Run;
    std::optional<std::string> gameFolder;
    std::string problem;
};

// Reads the arguments after the program's name, in order: "--help" or "--version" answer at
// once; any other argument that begins with "-" (other than "-" itself) is an unknown option; "--"
// ends the options, so that the next argument is the game folder even when it begins with "-".
// One game folder at most; its name is taken as it is, byte for byte.
LauncherArguments ReadLauncherArguments(const std::vector<std::string>& arguments);

// The usage of the program named `program`, several lines, each ended by a line feed.
std::string LauncherUsage(const std::string& program);

// "quorbel-launcher" and the project's version, for instance "quorbel-launcher 1.0.0".
std::string LauncherVersion();

// The message for a game folder that cannot be entered, for instance
// Cannot open the game folder "/home/me/Games/Quorbel": No such file or directory
std::string GameFolderError(const std::string& folder, const std::string& reason);
