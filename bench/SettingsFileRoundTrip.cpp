// Loads launcher.ini from the current directory and saves it back, as one run of the launcher
// does, and prints how long each took in seconds and the process's peak memory after the load:
// "load <s> save <s> peak <KiB>". With the argument "load" it only loads ("load <s> peak <KiB>").
// The password storage is left out of the figures.

#include "launch/PasswordStore.h"
#include "launch/SettingsFile.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

namespace {
class NoPasswordStorage : public PasswordStore {
public:
    void Store(const std::string&) override {}
    std::string Fetch() override { return {}; }
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The peak resident memory of this process so far, in KiB (VmHWM); 0 where the system does not
// say.
long PeakKibibytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, 6, "VmHWM:") == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    const bool loadOnly = argc > 1 && std::strcmp(argv[1], "load") == 0;
    try {
        NoPasswordStorage passwords;
        SettingsRun run;
        LaunchSettings settings;
        const auto loadStart = std::chrono::steady_clock::now();
        LoadSettings(settings, passwords, run);
        const double load = SecondsSince(loadStart);
        const long peak = PeakKibibytes();
        if (loadOnly) {
            std::printf("load %.6f peak %ld\n", load, peak);
            return 0;
        }
        const auto saveStart = std::chrono::steady_clock::now();
        SaveSettings(settings, passwords, run);
        const double save = SecondsSince(saveStart);
        std::printf("load %.6f save %.6f peak %ld\n", load, save, peak);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
