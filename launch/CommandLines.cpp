/*
 * Builds the command lines as text from the launch settings, without starting anything.
 * ServerCommandLine joins the pieces that ServerTextSwitches makes once it has checked the three
 * texts.
 */
#include "launch/CommandLines.h"

#include "launch/LaunchTables.h"
#include "launch/LineBreaks.h"

namespace {
const std::string kProgram = "bin/quorbel.exe";

std::string QuotedSwitch(const char* flag, const std::string& text) {
    // The brackets build the string first; flag + '"' alone would move the pointer instead of
    // joining text.
    return flag + ('"' + text + '"');
}
} // namespace

std::string GameCommandLine(const LaunchSettings& settings) {
    std::string line = kProgram + " ";
    const auto row = settings.resolutionIndex;
    // A row outside the table, such as -1, adds no resolution; the double blank this leaves still
    // separates like one.
    if (row >= 0 && static_cast<std::size_t>(row) < kResolutions.size()) {
        line += kResolutions[static_cast<std::size_t>(row)].argument;
    }
    if (settings.windowModeIndex == 0) {
        line += " -t";
    }
    line += " -f";
    line += std::to_string(settings.detailIndex);
    return line;
}

std::string ServerCommandLine(const LaunchSettings& settings) {
    std::string line = kProgram + " -d";
    for (const ServerTextSwitch& textSwitch : ServerTextSwitches(settings)) {
        line += ' ';
        line += textSwitch.piece;
    }
    return line;
}

std::vector<ServerTextSwitch> ServerTextSwitches(const LaunchSettings& settings) {
    // All three texts are checked before any switch is built, so a line break in one yields no
    // partial list.
    RequireSingleLine(settings.playersText, "the players text");
    RequireSingleLine(settings.serverName, "the server name");
    RequireSingleLine(settings.serverPassword, "the server password");
    std::vector<ServerTextSwitch> switches{{ServerField::Players, "-c" + settings.playersText}};
    if (!settings.serverName.empty()) {
        switches.push_back({ServerField::Name, QuotedSwitch("-n", settings.serverName)});
    }
    if (!settings.serverPassword.empty()) {
        switches.push_back({ServerField::Password, QuotedSwitch("-p", settings.serverPassword)});
    }
    return switches;
}
