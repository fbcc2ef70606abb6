#include "tests/support/WindowsStandInGame.h"

#include "tests/support/Files.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

WindowsStandInGame::WindowsStandInGame(const fs::path& gameFolder)
    : program_(gameFolder / "bin" / "quorbel.exe"), records_(gameFolder / "bin" / "starts") {
    // This also creates bin, the parent of records_, which the copy below needs.
    fs::create_directories(records_);
    fs::copy_file(BuiltProgram(), program_, fs::copy_options::overwrite_existing);
}

fs::path WindowsStandInGame::BuiltProgram() {
#ifdef _WIN32
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, 32768);
    return fs::path(std::wstring(path, length)).parent_path() / "quorbel-standin.exe";
#elif defined(QUORBEL_WINDOWS_STANDIN)
    return QUORBEL_WINDOWS_STANDIN;
#else
    throw std::logic_error("the Windows stand-in is built only with mingw-w64 installed");
#endif
}

std::vector<WindowsStart> WindowsStandInGame::Starts() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(records_)) {
        // The program writes a .tmp file and renames it when complete, so unfinished records are
        // passed over here.
        if (entry.path().extension() == ".start") {
            files.push_back(entry.path());
        }
    }
    // Names begin with the start time, padded with zeros to 20 digits, so sorting by name sorts by
    // time.
    std::sort(files.begin(), files.end());
    std::vector<WindowsStart> starts;
    for (const auto& file : files) {
        const std::vector<std::string> fields = NulEndedFields(ReadBytes(file));
        // Five fields come before the arguments; a start without arguments has exactly five, and
        // its arguments stay empty.
        if (fields.size() < 5) {
            throw std::runtime_error("a stand-in record is incomplete: " + file.string());
        }
        WindowsStart start;
        start.processId = std::stoul(fields[0]);
        start.showWindow = std::stoi(fields[1]);
        start.currentFolder = fields[2];
        start.commandLine = fields[3];
        start.program = fields[4];
        start.arguments.assign(fields.begin() + 5, fields.end());
        fs::path ansi = file;
        ansi.replace_extension(".ansi");
        if (fs::exists(ansi)) {
            start.ansiCommandLine = ReadBytes(ansi);
        }
        starts.push_back(std::move(start));
    }
    return starts;
}

bool WindowsStandInGame::WaitForStarts(std::size_t count, std::chrono::milliseconds timeout) const {
    // The steady clock keeps the timeout right even if the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Starts().size() < count) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void WindowsStandInGame::Hold() const {
    std::ofstream(records_ / "hold").close();
}

// Removing a marker that is not there is no error, so this may be called without Hold.
void WindowsStandInGame::Release() const {
    std::error_code ignored;
    fs::remove(records_ / "hold", ignored);
}
