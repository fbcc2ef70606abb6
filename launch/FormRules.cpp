#include "launch/FormRules.h"

#include "launch/CommandLines.h"
#include "launch/PasswordStoreError.h"
#include "launch/SettingsFile.h"
#include "launch/StartProgram.h"

void FormRules::Create(LaunchSettings& settings) {
    LoadSettings(settings, passwords_);
}

void FormRules::StartGame(const LaunchSettings& settings) {
    StartProgram(GameCommandLine(settings));
}

void FormRules::StartServer(const LaunchSettings& settings) {
    StartProgram(ServerCommandLine(settings));
}

std::string FormRules::Close(const LaunchSettings& settings) {
    try {
        SaveSettings(settings, passwords_);
    } catch (const PasswordStoreError& error) {
        // launcher.ini is written; only the password store failed.
        return error.message();
    }
    return {};
}
