#pragma once

// One run of the launcher on its settings file, for tests that follow the settings from run to
// run: the load at the start, and the close that saves the default settings with a server name.

#include "launch/SettingsFile.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/MemoryPasswordStore.h"

#include <string>

// Loads the settings, then saves the default settings with the server name `saved`: the server
// name loaded, or "load failed: N" or "save failed: N".
inline std::string LoadThenSaveServerName(const std::string& saved) {
    MemoryPasswordStore passwords;
    SettingsRun run;
    LaunchSettings settings;
    if (const int error = ErrorCodeOf([&] { LoadSettings(settings, passwords, run); })) {
        return "load failed: " + std::to_string(error);
    }
    LaunchSettings changed;
    changed.serverName = saved;
    if (const int error = ErrorCodeOf([&] { SaveSettings(changed, passwords, run); })) {
        return "save failed: " + std::to_string(error);
    }
    return settings.serverName;
}
