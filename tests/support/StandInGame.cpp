#include "tests/support/StandInGame.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

StandInGame::StandInGame(const fs::path& gameFolder, double lingerSeconds)
    : records_(gameFolder / "starts"), program_(gameFolder / "bin" / "quorbel.exe") {
    fs::create_directories(records_);
    fs::create_directories(program_.parent_path());
    std::ofstream script(program_);
    // Each start writes its arguments, each ended by a NUL byte, and its session id; the
    // record is renamed into place so that a reader never sees half of it.
    script << "#!/bin/sh\n"
           << "sleep " << lingerSeconds << "\n"
           << "out='" << records_.string() << "'/$(date +%s%N)-$$\n"
           << "awk '{print $6}' /proc/$$/stat > \"$out.sid\"\n"
           << "printf '%s\\0' \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out.args\"\n";
    script.close();
    fs::permissions(program_,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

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
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::string::size_type begin = 0;
        for (auto end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', begin)) {
            start.arguments.push_back(bytes.substr(begin, end - begin));
            begin = end + 1;
        }
        fs::path sid = file;
        std::ifstream(sid.replace_extension(".sid")) >> start.sessionId;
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
