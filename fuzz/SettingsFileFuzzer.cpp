// Loads any bytes as the content of launcher.ini, in memory. A load either succeeds or fails with
// "Invalid numeric input" or a line that cannot be read; what it gives stays in range and saves to
// the file's exact form; loading what a save writes gives the same settings again; the sixth line
// that a save keeps for a run that never read it is the one a load reads; a UTF-8 byte-order mark
// before the bytes changes nothing (unless they start with a UTF-16 one, which makes them UTF-16).
// Anything else aborts, and libFuzzer keeps the input.

#include "launch/EInOutError.h"
#include "launch/LaunchTables.h"
#include "launch/LineBreaks.h"
#include "launch/SettingsFile.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/SettingsComparison.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "settings file fuzzer: %s\n", what);
        std::abort();
    }
}

// The settings that loading `bytes` gives, with `kept` in the password store.
LaunchSettings Reload(const std::string& bytes, const std::string& kept) {
    MemoryPasswordStore passwords(kept);
    SettingsRun run;
    LaunchSettings settings;
    LoadSettingsFromBytes(bytes, settings, passwords, run);
    return settings;
}

const std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsReadingError(const EInOutError& error) {
    return error.errorCode() == EInOutError::kInvalidNumericInput ||
           error.errorCode() == EInOutError::kUnreadableLine;
}

// The sixth line that a save keeps for a run that never read it; a line that cannot be read gives
// its error's code instead.
std::string SixthLine(std::string_view bytes) {
    try {
        return SettingsFileSixthLine(bytes);
    } catch (const EInOutError& error) {
        Require(error.errorCode() == EInOutError::kUnreadableLine,
                "an unexpected error finding the sixth line");
        return "error " + std::to_string(error.errorCode());
    }
}

// What loading `bytes` gives: the settings, or the error code.
struct Outcome {
    LaunchSettings settings;
    int errorCode = 0;
    bool operator==(const Outcome& other) const {
        return settings == other.settings && errorCode == other.errorCode;
    }
};

Outcome Load(std::string_view bytes) {
    MemoryPasswordStore passwords("from the keyring");
    SettingsRun run;
    Outcome outcome;
    try {
        LoadSettingsFromBytes(bytes, outcome.settings, passwords, run);
    } catch (const EInOutError& error) {
        outcome.errorCode = error.errorCode();
    }
    return outcome;
}

// A file that an editor saved with a byte-order mark reads as the same file without it.
void ByteOrderMarkChangesNothing(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark ||
        bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        return;
    }
    const std::string marked = std::string(kByteOrderMark) + std::string(bytes);
    Require(Load(marked) == Load(bytes), "a byte-order mark changed the load");
    Require(SixthLine(marked) == SixthLine(bytes), "a byte-order mark moved the sixth line");
}

void LoadSaveLoad(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ByteOrderMarkChangesNothing(bytes);
    const std::string sixthLine = SixthLine(bytes);
    MemoryPasswordStore passwords("from the keyring");
    SettingsRun run;
    LaunchSettings loaded;
    try {
        LoadSettingsFromBytes(bytes, loaded, passwords, run);
    } catch (const EInOutError& error) {
        Require(IsReadingError(error), "an unexpected error");
        Require(passwords.fetches() == 0 && !run.keptPassword, "fetched after a failed line");
        Require(!run.sixthLineRead, "a failed line counts the sixth line as read");
        return;
    }
    Require(loaded.resolutionIndex >= -1 &&
                loaded.resolutionIndex < static_cast<int>(kResolutions.size()),
            "resolution row out of range");
    Require(loaded.windowModeIndex >= -1 && loaded.windowModeIndex <= 1,
            "window mode out of range");
    Require(loaded.detailIndex >= -1 && loaded.detailIndex < static_cast<int>(kDetailLevels.size()),
            "detail row out of range");
    Require(!HasLineBreak(loaded.playersText) && !HasLineBreak(loaded.serverName) &&
                !HasLineBreak(loaded.serverPassword),
            "a text holds a line break");
    const bool fetched = passwords.fetches() == 1;
    Require(fetched ? loaded.serverPassword == "from the keyring" : !loaded.serverPassword.empty(),
            "password not fetched");
    Require(run.keptPassword.has_value() == fetched &&
                run.handWrittenPassword == (fetched ? "" : loaded.serverPassword),
            "the run's memory of the password is wrong");
    Require(run.sixthLineRead && sixthLine == run.handWrittenPassword,
            "the sixth line found without the load is not the one the load read");

    const std::string saved = SettingsFileBytes(loaded);
    Require(saved == std::to_string(loaded.resolutionIndex) + "\r\n" +
                         std::to_string(loaded.windowModeIndex) + "\r\n" +
                         std::to_string(loaded.detailIndex) + "\r\n" + loaded.playersText + "\r\n" +
                         loaded.serverName + "\r\n\r\n",
            "saved bytes differ from the file's form");
    Require(Reload(saved, loaded.serverPassword) == loaded, "save and load changed the settings");
    // The file as a save writes it while a hand-written password waits for the store.
    Require(Reload(SettingsFileBytes(loaded, run.handWrittenPassword), "from the keyring") ==
                loaded,
            "a hand-written password did not survive the save");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadSaveLoad(data, size);
    return 0;
}
