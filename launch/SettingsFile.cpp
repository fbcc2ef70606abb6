#include "launch/SettingsFile.h"

#include "launch/EInOutError.h"
#include "launch/ErrorBoxText.h"
#include "launch/LaunchTables.h"
#include "launch/LineBreaks.h"
#include "launch/PasswordStoreError.h"
#include "launch/ReadFileHead.h"
#include "launch/ReplaceFile.h"
#include "launch/SaveDecision.h"
#include "launch/SettingsFileText.h"
#include "launch/SettingsPlace.h"
#include "launch/SettingsReader.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr char kFileName[] = "launcher.ini";
constexpr std::string_view kLineEnd = "\r\n";

template <typename Table> std::int32_t RowOrNone(std::int32_t value, const Table& table) {
    return value >= 0 && static_cast<std::size_t>(value) < table.size() ? value : -1;
}

// The password from the store. A storage that is not there at all keeps nothing to show, so its
// absence is no news to the player; any other failure is.
void FetchKeptPassword(LaunchSettings& settings, PasswordStore& passwords, SettingsRun& run) {
    try {
        settings.serverPassword = passwords.Fetch();
        run.keptPassword = settings.serverPassword;
    } catch (const PasswordStoreError& error) {
        if (error.cause() != PasswordStoreError::Cause::Missing) {
            run.fetchFailure = error.message();
            throw;
        }
    }
}

// The numbers as the file writes them; the pieces of the file refer to them.
struct NumberLines {
    explicit NumberLines(const LaunchSettings& settings)
        : resolution(std::to_string(settings.resolutionIndex)),
          windowMode(std::to_string(static_cast<std::int32_t>(settings.windowModeIndex))),
          detail(std::to_string(settings.detailIndex)) {}
    std::string resolution;
    std::string windowMode;
    std::string detail;
};

// The longest text that a line of the file holds before its line end, as the next load reads it.
constexpr std::size_t kLongestText = SettingsReader::kLongestLine - (kLineEnd.size() - 1);

// A text written longer than that would stop every later load at its line, and every close after
// it: such a text is not written at all. `what` names the text as RequireSingleLine's does
// ("the server name"); the message begins with it.
void RequireReadableBack(std::string_view text, const char* what) {
    if (text.size() > kLongestText) {
        std::string message = what;
        message[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(message[0])));
        throw EInOutError::UnreadableLine(message + " is longer than the " +
                                          std::to_string(kLongestText) +
                                          " bytes that a line of launcher.ini holds");
    }
}

// The password never goes into the file (only a sixth line written by hand does), so a line
// break in it does not keep the file from being written. The sixth line was read from the file,
// so it fits.
std::vector<std::string_view> FilePieces(const LaunchSettings& settings, const NumberLines& numbers,
                                         std::string_view sixthLine) {
    RequireSingleLine(settings.playersText, "the players text");
    RequireSingleLine(settings.serverName, "the server name");
    RequireSingleLine(sixthLine, "the sixth line");
    RequireReadableBack(settings.playersText, "the players text");
    RequireReadableBack(settings.serverName, "the server name");
    return {
        numbers.resolution,   kLineEnd, numbers.windowMode,  kLineEnd, numbers.detail, kLineEnd,
        settings.playersText, kLineEnd, settings.serverName, kLineEnd, sixthLine,      kLineEnd};
}

// The sixth line as read: one holding a NUL byte (the bytes of a UTF-16 file without its mark,
// say) can be no password that a command line could pass on, and counts as empty.
std::string SixthLineOf(std::string line) {
    return line.find('\0') == std::string::npos ? line : std::string();
}

// The first bytes of the file at `path`, as far as a reader may need them; `othersMayHaveWritten`
// as ReadFileHead gives it.
std::optional<std::string> ReadFileStart(const std::string& path,
                                         bool* othersMayHaveWritten = nullptr) {
    return ReadFileHead(path, SettingsReader::kMostBytesNeeded, othersMayHaveWritten);
}

bool IsWhole(const std::string& fileStart) {
    return fileStart.size() < SettingsReader::kMostBytesNeeded;
}

// The load's steps (see LoadSettingsFromBytes) on the text of `bytes` (see SettingsFileText).
void LoadFromText(std::string_view bytes, bool whole, LaunchSettings& settings,
                  PasswordStore& passwords, SettingsRun& run, bool othersMayHaveWritten);

// The sixth line of the text of `bytes` (see SettingsFileSixthLine).
std::string SixthLineOfText(std::string_view bytes, bool whole);

// Writes the settings where the player keeps them. `unreadable` is the error of reading the
// file's sixth line again, if that failed: a file of someone else's that the player may not even
// read is left as it is, and the settings go to the player's copy; any other such error is thrown.
void WriteSettingsFile(const LaunchSettings& settings, std::string_view sixthLine,
                       const std::optional<EInOutError>& unreadable = std::nullopt) {
    const NumberLines numbers(settings);
    const std::vector<std::string_view> pieces = FilePieces(settings, numbers, sixthLine);
    const auto write = [&pieces](const std::string& path) { ReplaceFile(path, pieces); };
    if (!unreadable) {
        SaveSettingsTo(kFileName, write);
    } else if (!SaveSettingsBesideUnreadable(kFileName, *unreadable, write)) {
        throw *unreadable;
    }
}
} // namespace

void LoadSettings(LaunchSettings& settings, PasswordStore& passwords, SettingsRun& run) {
    run = SettingsRun{};
    bool othersMayHaveWritten = false;
    const std::optional<std::string> bytes =
        ReadFileStart(SettingsReadPath(kFileName), &othersMayHaveWritten);
    if (!bytes) {
        run.sixthLineRead = true; // there is none
        FetchKeptPassword(settings, passwords, run);
        return;
    }
    LoadFromText(*bytes, IsWhole(*bytes), settings, passwords, run, othersMayHaveWritten);
}

void LoadSettingsFromBytes(std::string_view bytes, LaunchSettings& settings,
                           PasswordStore& passwords, SettingsRun& run) {
    run = SettingsRun{};
    LoadFromText(bytes, true, settings, passwords, run, false);
}

namespace {
void LoadFromText(std::string_view bytes, bool whole, LaunchSettings& settings,
                  PasswordStore& passwords, SettingsRun& run, bool othersMayHaveWritten) {
    const SettingsFileText text(bytes, whole);
    SettingsReader reader = text.Reader();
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

    std::string password = SixthLineOf(reader.ReadText());
    reader.SkipLine();
    // A sixth line that someone other than the player could have written is no password of the
    // player's: it counts as never read, so that the saves keep it in the file as it is, and the
    // kept password is fetched as for an empty one.
    run.sixthLineRead = password.empty() || !othersMayHaveWritten;
    // Whatever follows the sixth line is never looked at.
    if (!run.sixthLineRead || password.empty()) {
        FetchKeptPassword(settings, passwords, run);
        return;
    }
    settings.serverPassword = password;
    run.handWrittenPassword = std::move(password);
}

std::string SixthLineOfText(std::string_view bytes, bool whole) {
    const SettingsFileText text(bytes, whole);
    SettingsReader reader = text.Reader();
    for (int line = 0; line < 3; ++line) {
        reader.PassNumber();
        reader.SkipLine();
    }
    for (int line = 0; line < 2; ++line) {
        reader.SkipLine();
    }
    return SixthLineOf(reader.ReadText());
}

// What the run knows before a save, for DecideSave.
SaveFacts FactsOfTheSave(const std::string& password, const SettingsRun& run) {
    SaveFacts facts{SaveFacts::SixthLine::Empty, password.empty(), SaveFacts::Kept::Unknown};
    if (!run.sixthLineRead) {
        facts.sixthLine = SaveFacts::SixthLine::NeverRead;
    } else if (!run.handWrittenPassword.empty()) {
        facts.sixthLine = SaveFacts::SixthLine::HandWritten;
    }
    if (run.keptPassword) {
        facts.kept = *run.keptPassword == password ? SaveFacts::Kept::Same : SaveFacts::Kept::Other;
    }
    return facts;
}
} // namespace

void SaveSettings(const LaunchSettings& settings, PasswordStore& passwords, SettingsRun& run) {
    const std::string& password = settings.serverPassword;
    const SaveChoices choices = DecideSave(FactsOfTheSave(password, run));
    const bool handWritten = choices.sixthLine == SaveChoices::SixthLine::HandWritten;
    std::string sixthLine = handWritten ? run.handWrittenPassword : std::string();
    std::optional<EInOutError> unreadable; // the game folder's file, read again
    if (choices.sixthLine == SaveChoices::SixthLine::AsInTheFile) {
        const std::string readPath = SettingsReadPath(kFileName);
        try {
            if (const std::optional<std::string> bytes = ReadFileStart(readPath)) {
                sixthLine = SixthLineOfText(*bytes, IsWhole(*bytes));
            }
        } catch (const EInOutError& error) {
            if (readPath != kFileName) {
                throw;
            }
            unreadable = error;
        }
    }
    WriteSettingsFile(settings, sixthLine, unreadable);
    if (!handWritten) {
        run.handWrittenPassword.clear(); // the file no longer holds it
    }
    if (!choices.store) {
        return;
    }
    try {
        passwords.Store(password);
    } catch (const PasswordStoreError& error) {
        if (!handWritten) {
            throw;
        }
        throw PasswordStoreError(ErrorBoxText(error.message()) +
                                     " The password written on the sixth line of launcher.ini "
                                     "stays there",
                                 error.cause());
    }
    run.keptPassword = password; // what is kept is known from now on
    if (choices.writeAgain) {
        run.handWrittenPassword.clear();
        WriteSettingsFile(settings, {});
    }
}

std::string SettingsFileSixthLine(std::string_view bytes) {
    return SixthLineOfText(bytes, true);
}

std::string SettingsFileBytes(const LaunchSettings& settings, std::string_view sixthLine) {
    const NumberLines numbers(settings);
    std::string bytes;
    for (const std::string_view piece : FilePieces(settings, numbers, sixthLine)) {
        bytes += piece;
    }
    return bytes;
}
