#include "launch/CommandLines.h"

#include "launch/LaunchTables.h"
#include "launch/LineBreaks.h"

namespace {
const std::string kProgram = "bin/quorbel.exe";

void AppendQuotedSwitch(std::string& line, const char* flag, const std::string& text) {
    if (text.empty()) {
        return;
    }
    line += flag;
    line += '"';
    line += text;
    line += '"';
}
} // namespace

std::string GameCommandLine(const LaunchSettings& settings) {
    std::string line = kProgram + " ";
    const auto row = settings.resolutionIndex;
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
    RequireSingleLine(settings.playersText, "the players text");
    RequireSingleLine(settings.serverName, "the server name");
    RequireSingleLine(settings.serverPassword, "the server password");
    std::string line = kProgram + " -d -c" + settings.playersText;
    AppendQuotedSwitch(line, " -n", settings.serverName);
    AppendQuotedSwitch(line, " -p", settings.serverPassword);
    return line;
}
