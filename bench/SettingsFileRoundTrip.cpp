// Loads launcher.ini from the current directory and saves it back, as one run of the launcher
// does, and prints how long each took in seconds: "load <s> save <s>". The password storage is
// left out of the figures.

#include "launch/PasswordStore.h"
#include "launch/SettingsFile.h"

#include <chrono>
#include <cstdio>
#include <exception>

namespace {
class NoPasswordStorage : public PasswordStore {
public:
    void Store(const std::string&) override {}
    std::string Fetch() override { return {}; }
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main() {
    try {
        NoPasswordStorage passwords;
        SettingsRun run;
        LaunchSettings settings;
        const auto loadStart = std::chrono::steady_clock::now();
        LoadSettings(settings, passwords, run);
        const double load = SecondsSince(loadStart);
        const auto saveStart = std::chrono::steady_clock::now();
        SaveSettings(settings, passwords, run);
        const double save = SecondsSince(saveStart);
        std::printf("load %.6f save %.6f\n", load, save);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
