// Saves the default settings with a server name of the given length to launcher.ini in the
// current folder, as the launcher's close does, for tests that stop a save from outside.
// Exits with 0 after a save, 3 after an EInOutError (its number and message on the output).

#include "launch/EInOutError.h"
#include "launch/SettingsFile.h"
#include "tests/support/MemoryPasswordStore.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save-settings NAME-LENGTH\n");
        return 2;
    }
    LaunchSettings settings;
    settings.serverName = std::string(std::strtoul(argv[1], nullptr, 10), 'n');
    MemoryPasswordStore passwords;
    SettingsRun run;
    try {
        SaveSettings(settings, passwords, run);
    } catch (const EInOutError& error) {
        std::printf("%d %s\n", error.errorCode(), error.what());
        return 3;
    }
    return 0;
}
