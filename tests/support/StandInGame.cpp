#include "tests/support/StandInGame.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

StandInGame::StandInGame(const fs::path& gameFolder, double lingerSeconds)
    : StandInGame(gameFolder / "bin" / "quorbel.exe", gameFolder / "starts", lingerSeconds) {}

StandInGame::StandInGame(const fs::path& program, const fs::path& records, double lingerSeconds)
    : records_(records), program_(program) {
    fs::create_directories(records_);
    fs::create_directories(program_.parent_path());
    std::ofstream script(program_);
    // Each start writes its arguments, each ended by a NUL byte, its environment as it was
    // started with and its session id; the arguments' record is renamed into place last, so
    // that a reader never sees half of a start.
    script << "#!/bin/sh\n"
           << "sleep " << lingerSeconds << "\n"
           << "out='" << records_.string() << "'/$(date +%s%N)-$$\n"
           << "awk '{print $6}' /proc/$$/stat > \"$out.sid\"\n"
           << "cat /proc/$$/environ > \"$out.env\"\n"
           << "printf '%s\\0' \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out.args\"\n";
    script.close();
    fs::permissions(program_,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

namespace {
std::vector<std::string> NulEndedFields(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> fields;
    std::string::size_type begin = 0;
    for (auto end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', begin)) {
        fields.push_back(bytes.substr(begin, end - begin));
        begin = end + 1;
    }
    return fields;
}
} // namespace

std::vector<RecordedStart> StandInGame::Starts() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(records_)) {
        if (entry.path().extension() == ".args") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<RecordedStart> starts;
    for (const auto& file : files) {
        RecordedStart start;
        start.arguments = NulEndedFields(file);
        fs::path other = file;
        start.environment = NulEndedFields(other.replace_extension(".env"));
        std::ifstream(other.replace_extension(".sid")) >> start.sessionId;
        starts.push_back(start);
    }
    return starts;
}

bool StandInGame::WaitForStarts(std::size_t count, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Starts().size() < count) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
