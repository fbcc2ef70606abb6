#pragma once

// The Windows stand-in for bin/quorbel.exe (quorbel-standin.exe, built with mingw-w64) in a test's
// game folder: it records every start, so that tests see what a started Windows program received.
// Usable on Windows and, through Wine, on Linux.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

struct WindowsStart {
    unsigned long processId = 0;
    int showWindow = -1;                // STARTUPINFO's wShowWindow; -1 when the starter gave none
    std::string currentFolder;          // as Windows names it, UTF-8
    std::string commandLine;            // GetCommandLineW, UTF-8
    std::string ansiCommandLine;        // GetCommandLineA, the ANSI code page's bytes
    std::string program;                // the first argument of CommandLineToArgvW
    std::vector<std::string> arguments; // the others
};

class WindowsStandInGame {
public:
    // Copies the stand-in to bin/quorbel.exe under gameFolder; it records into bin/starts there,
    // unless the environment variable QUORBEL_STANDIN_RECORDS names another folder.
    explicit WindowsStandInGame(const std::filesystem::path& gameFolder);

    // The built stand-in: beside the test program on Windows, in the build tree on Linux.
    static std::filesystem::path BuiltProgram();

    // The starts recorded so far, oldest first.
    std::vector<WindowsStart> Starts() const;

    // Waits until at least count starts are recorded or the timeout passes.
    bool WaitForStarts(std::size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

    // While held, each start keeps running after it has recorded (a minute at most), until
    // Release().
    void Hold() const;
    void Release() const;

    const std::filesystem::path& program() const { return program_; }
    const std::filesystem::path& records() const { return records_; }

private:
    std::filesystem::path program_;
    std::filesystem::path records_;
};
