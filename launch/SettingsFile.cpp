#include "launch/SettingsFile.h"

#include "launch/LaunchTables.h"
#include "launch/ReadWholeFile.h"
#include "launch/ReplaceFile.h"
#include "launch/SettingsReader.h"

#include <optional>
#include <string>

namespace {
constexpr char kFileName[] = "launcher.ini";
constexpr std::string_view kLineEnd = "\r\n";

template <typename Table> std::int32_t RowOrNone(std::int32_t value, const Table& table) {
    return value >= 0 && static_cast<std::size_t>(value) < table.size() ? value : -1;
}

} // namespace

void LoadSettings(LaunchSettings& settings, PasswordStore& passwords) {
    const std::optional<std::string> bytes = ReadWholeFile(kFileName);
    if (!bytes) {
        return;
    }
    SettingsReader reader(*bytes);
    const std::int32_t resolution = reader.ReadNumber();
    reader.SkipLine();
    settings.resolutionIndex = RowOrNone(resolution, kResolutions);

    const std::int32_t windowMode = reader.ReadNumber();
    reader.SkipLine();
    settings.windowModeIndex = windowMode;

    const std::int32_t detail = reader.ReadNumber();
    reader.SkipLine();
    settings.detailIndex = RowOrNone(detail, kDetailLevels);

    std::string players = reader.ReadText();
    reader.SkipLine();
    settings.playersText = std::move(players);

    std::string name = reader.ReadText();
    reader.SkipLine();
    settings.serverName = std::move(name);

    std::string password = reader.ReadText();
    reader.SkipLine();
    settings.serverPassword = password.empty() ? passwords.Fetch() : std::move(password);
    // Whatever follows the sixth line is never looked at.
}

void SaveSettings(const LaunchSettings& settings, PasswordStore& passwords) {
    const std::string resolution = std::to_string(settings.resolutionIndex);
    const std::string windowMode =
        std::to_string(static_cast<std::int32_t>(settings.windowModeIndex));
    const std::string detail = std::to_string(settings.detailIndex);
    ReplaceFile(kFileName,
                {resolution, kLineEnd, windowMode, kLineEnd, detail, kLineEnd, settings.playersText,
                 kLineEnd, settings.serverName, kLineEnd, kLineEnd});
    passwords.Store(settings.serverPassword);
}
