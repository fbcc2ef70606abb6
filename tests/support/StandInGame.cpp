#include "tests/support/StandInGame.h"

#include "tests/support/Files.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {
std::vector<fs::path> FilesEndingIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The fields of a record file; none where it cannot be read.
std::vector<std::string> RecordFields(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return NulEndedFields({std::istreambuf_iterator<char>(in), {}});
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
} // namespace

StandInGame::StandInGame(const fs::path& gameFolder, Ending ending)
    : StandInGame(gameFolder / "bin" / "quorbel.exe", gameFolder / "starts", ending) {}

StandInGame::StandInGame(const fs::path& program, const fs::path& records, Ending ending)
    : records_(records), release_(records_ / "release"), program_(program) {
    fs::create_directories(records_);
    fs::create_directories(program_.parent_path());
    if (ending == Ending::AtOnce) {
        Release();
    }
    std::ofstream script(program_);
    // Each start writes its arguments, each ended by a NUL byte, its environment as it was
    // started with and its session id; the arguments' record is renamed into place last, so that
    // a reader never sees half of a start. Then it waits for the release
    // file (a minute at most, and only while the game folder is there) and records its end.
    script << "#!/bin/sh\n"
           << "records='" << records_.string() << "'\n"
           << "out=$records/$(date +%s%N)-$$\n"
           << "awk '{print $6}' /proc/$$/stat > \"$out.sid\"\n"
           << "cat /proc/$$/environ > \"$out.env\"\n"
           << "printf '%s\\0' \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out.args\"\n"
           << "polls=0\n"
           << "while [ ! -e '" << release_.string() << "' ] && [ -d \"$records\" ] &&\n"
           << "      [ $polls -lt 6000 ]; do\n"
           << "    sleep 0.01\n"
           << "    polls=$((polls + 1))\n"
           << "done\n"
           << ": 2>/dev/null > \"$out.end\"\n";
    script.close();
    fs::permissions(program_,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

StandInGame::~StandInGame() {
    Release();
    WaitForEnds(FilesEndingIn(records_, ".args").size(), std::chrono::seconds(5));
}

std::vector<RecordedStart> StandInGame::Starts() const {
    std::vector<RecordedStart> starts;
    for (const auto& file : FilesEndingIn(records_, ".args")) {
        RecordedStart start;
        start.arguments = RecordFields(file);
        fs::path other = file;
        start.environment = RecordFields(other.replace_extension(".env"));
        std::ifstream(other.replace_extension(".sid")) >> start.sessionId;
        starts.push_back(start);
    }
    return starts;
}

std::size_t StandInGame::Ends() const {
    return FilesEndingIn(records_, ".end").size();
}

bool StandInGame::WaitForStarts(std::size_t count, std::chrono::milliseconds timeout) const {
    return WaitUntil([&] { return Starts().size() >= count; }, timeout);
}

bool StandInGame::WaitForEnds(std::size_t count, std::chrono::milliseconds timeout) const {
    return WaitUntil([&] { return Ends() >= count; }, timeout);
}

void StandInGame::Release() const {
    std::ofstream{release_};
}
