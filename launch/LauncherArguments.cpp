/*
 * Sorts the launcher's arguments into one request and builds the texts that answer it. The
 * arguments are read in order, and the first help, version or mistake ends the reading, so what
 * follows it is not looked at. With none of these the request stays Run.
 */
#include "launch/LauncherArguments.h"

namespace {
LauncherArguments Wrong(std::string problem) {
    LauncherArguments result;
    result.request = LauncherArguments::Request::Wrong;
    result.problem = std::move(problem);
    return result;
}

// Starts from a fresh result, so a folder read earlier is dropped: "games --help" gives Help
// without a gameFolder.
LauncherArguments Answer(LauncherArguments::Request request) {
    LauncherArguments result;
    result.request = request;
    return result;
}
} // namespace

LauncherArguments ReadLauncherArguments(const std::vector<std::string>& arguments) {
    LauncherArguments result;
    bool options = true;
    for (const std::string& argument : arguments) {
        // Only the first "--" ends the options; a second one is taken as the folder's name.
        if (options && argument == "--") {
            options = false;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            if (argument == "--help") {
                return Answer(LauncherArguments::Request::Help);
            }
            if (argument == "--version") {
                return Answer(LauncherArguments::Request::Version);
            }
            // A lone "-" fails the size test above and counts as a folder.
            return Wrong("unknown option " + argument);
        } else if (result.gameFolder) {
            return Wrong("more than one game folder: " + *result.gameFolder + " and " + argument);
        } else {
            result.gameFolder = argument;
        }
    }
    return result;
}

// Short lines, so that a message box of Windows shows them as they are.
std::string LauncherUsage(const std::string& program) {
    return "Usage: " + program + " [GAME-FOLDER]\n" +
           "Shows the launcher for the game in\n"
           "GAME-FOLDER, as if started there;\n"
           "without it, in the current folder.\n"
           "\n"
           "  --help     show this help and end\n"
           "  --version  show the version and end\n"
           "  --         end of options: a GAME-FOLDER\n"
           "             that begins with \"-\" may follow\n";
}

std::string LauncherVersion() {
    // The two literals join at compile time, so QUORBEL_VERSION must be a string literal.
    return "quorbel-launcher " QUORBEL_VERSION;
}

std::string GameFolderError(const std::string& folder, const std::string& reason) {
    return "Cannot open the game folder \"" + folder + "\": " + reason;
}
