// Loads any bytes as launcher.ini. A load either succeeds or fails with "Invalid numeric input";
// what it gives stays in range and saves to the file's exact form; saving and loading again gives
// the same settings. Anything else aborts, and libFuzzer keeps the input.

#include "launch/EInOutError.h"
#include "launch/LaunchTables.h"
#include "launch/SettingsFile.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/SettingsComparison.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "settings file fuzzer: %s\n", what);
        std::abort();
    }
}

std::string FileBytes() {
    std::ifstream in("launcher.ini", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

std::filesystem::path folder;
int folderFd = -1;
int startFd = -1;

// Makes the fuzzer's folder the current directory while an input runs, so that libFuzzer's own
// relative paths keep working between inputs.
class InFolder {
public:
    InFolder() { Require(::fchdir(folderFd) == 0, "cannot enter the folder"); }
    ~InFolder() { Require(::fchdir(startFd) == 0, "cannot leave the folder"); }
};

void LoadSaveLoad(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out("launcher.ini", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        Require(static_cast<bool>(out.flush()), "cannot write launcher.ini");
    }
    MemoryPasswordStore passwords("from the keyring");
    LaunchSettings loaded;
    try {
        LoadSettings(loaded, passwords);
    } catch (const EInOutError& error) {
        Require(error.errorCode() == EInOutError::kInvalidNumericInput, "an unexpected error");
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
    Require(!loaded.serverPassword.empty() || passwords.fetches() == 1, "password not fetched");

    SaveSettings(loaded, passwords);
    Require(FileBytes() == std::to_string(loaded.resolutionIndex) + "\r\n" +
                               std::to_string(loaded.windowModeIndex) + "\r\n" +
                               std::to_string(loaded.detailIndex) + "\r\n" + loaded.playersText +
                               "\r\n" + loaded.serverName + "\r\n\r\n",
            "saved bytes differ from the file's form");
    Require(passwords.kept() == loaded.serverPassword, "password not stored");

    LaunchSettings reloaded;
    LoadSettings(reloaded, passwords);
    Require(reloaded == loaded, "save and load changed the settings");
}
} // namespace

// Works in a folder of its own under TMPDIR, removed at exit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "settings-fuzz-XXXXXX").string();
    Require(::mkdtemp(pattern.data()) != nullptr, "cannot create a folder to work in");
    folder = pattern;
    folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    startFd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Require(folderFd >= 0 && startFd >= 0, "cannot open the folders");
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InFolder inFolder;
    LoadSaveLoad(data, size);
    return 0;
}
