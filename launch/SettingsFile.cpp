#include "SettingsFile.h"

#include "EInOutError.h"
#include "FileDescriptor.h"
#include "FileLock.h"
#include "LaunchTables.h"
#include "ReplaceFile.h"
#include "SettingsReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
constexpr char kFileName[] = "launcher.ini";
constexpr std::string_view kLineEnd = "\r\n";

template <typename Table> std::int32_t RowOrNone(std::int32_t value, const Table& table) {
    return value >= 0 && static_cast<std::size_t>(value) < table.size() ? value : -1;
}

bool IsDirectory(const char* name) {
    struct stat status {};
    return ::stat(name, &status) == 0 && S_ISDIR(status.st_mode);
}
} // namespace

void LoadSettings(LaunchSettings& settings, PasswordStore& passwords) {
    // O_NONBLOCK only so that opening a FIFO does not wait for a writer.
    FileDescriptor file(::open(kFileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file) {
        if (errno == ENOENT || errno == ENOTDIR || (errno == EACCES && IsDirectory(kFileName))) {
            return;
        }
        throw EInOutError::FromSystemError(errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) < 0 ||
        ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) < 0) {
        throw EInOutError::FromSystemError(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return;
    }
    LockFile(file.get(), LockKind::Shared);

    SettingsReader reader(file.get());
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
