#pragma once

// A stand-in for bin/quorbel.exe in a test's game folder: a small script that records the
// arguments and the environment of every start, so that tests can see what a started program
// received. The same script stands in for other programs too, Wine for one.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

struct RecordedStart {
    std::vector<std::string> arguments;   // without the program's own name
    std::vector<std::string> environment; // NAME=value
    long sessionId = 0;
};

class StandInGame {
public:
    // Writes bin/quorbel.exe under gameFolder. The script waits for lingerSeconds before it
    // records, so that a test can see it outlive its starter.
    explicit StandInGame(const std::filesystem::path& gameFolder, double lingerSeconds = 0);

    // Writes the script as program, recording into the folder records.
    StandInGame(const std::filesystem::path& program, const std::filesystem::path& records,
                double lingerSeconds = 0);

    // The starts recorded so far, oldest first.
    std::vector<RecordedStart> Starts() const;

    // Waits until at least count starts are recorded or the timeout passes.
    bool WaitForStarts(std::size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    const std::filesystem::path& program() const { return program_; }

private:
    std::filesystem::path records_;
    std::filesystem::path program_;
};
