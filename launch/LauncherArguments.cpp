#include "launch/LauncherArguments.h"

namespace {
LauncherArguments Wrong(std::string problem) {
    LauncherArguments result;
    result.request = LauncherArguments::Request::Wrong;
    result.problem = std::move(problem);
    return result;
}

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
        if (options && argument == "--") {
            options = false;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            if (argument == "--help") {
                return Answer(LauncherArguments::Request::Help);
            }
            if (argument == "--version") {
                return Answer(LauncherArguments::Request::Version);
            }
            return Wrong("unknown option " + argument);
        } else if (result.gameFolder) {
            return Wrong("more than one game folder: " + *result.gameFolder + " and " + argument);
        } else {
            result.gameFolder = argument;
        }
    }
    return result;
}

std::string LauncherUsage(const std::string& program) {
    return "Usage: " + program + " [GAME-FOLDER]\n" +
           "Shows the Quorbel launcher for the game in GAME-FOLDER, the folder that holds the\n"
           "game's bin folder, as if it were started there; without GAME-FOLDER, in the current\n"
           "folder.\n"
           "\n"
           "  --help     show this help and end\n"
           "  --version  show the version and end\n"
           "  --         take the next argument as the game folder, even when it begins with "
           "\"-\"\n";
}

std::string LauncherVersion() {
    return "quorbel-launcher " QUORBEL_VERSION;
}

std::string GameFolderError(const std::string& folder, const std::string& reason) {
    return "Cannot open the game folder \"" + folder + "\": " + reason;
}
