#pragma once

// A stand-in for bin/quorbel.exe in a test's game folder: a small script that records the
// arguments and the environment of every start, so that tests can see what a started program
// received, and that can be held running until the test releases it, so that a test can see it
// outlive its starter. The same script stands in for other programs too, Wine for one.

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
    enum class Ending {
        AtOnce,       // each start records itself and ends
        WhenReleased, // each start records itself, then runs until Release()
    };

    // Writes bin/quorbel.exe under gameFolder.
    explicit StandInGame(const std::filesystem::path& gameFolder, Ending ending = Ending::AtOnce);
    // Writes the script as program, recording into the folder records.
    StandInGame(const std::filesystem::path& program, const std::filesystem::path& records,
                Ending ending = Ending::AtOnce);
    // Releases the starts still held and waits a little for them to end.
    ~StandInGame();
    StandInGame(const StandInGame&) = delete;
    StandInGame& operator=(const StandInGame&) = delete;

    // The starts recorded so far, oldest first.
    std::vector<RecordedStart> Starts() const;
    // How many starts have run to their end.
    std::size_t Ends() const;

    // Wait until at least count starts are recorded, or have ended; false when the timeout
    // passes first.
    bool WaitForStarts(std::size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
    bool WaitForEnds(std::size_t count,
                     std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

    // Lets every held start, and every later one, run to its end.
    void Release() const;

    const std::filesystem::path& program() const { return program_; }

private:
    std::filesystem::path records_;
    std::filesystem::path release_;
    std::filesystem::path program_;
};
