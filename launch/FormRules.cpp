#include "launch/FormRules.h"

#include "launch/CommandLines.h"
#include "launch/ErrorBoxText.h"
#include "launch/PasswordStoreError.h"
#include "launch/ServerSwitches.h"
#include "launch/SettingsFile.h"
#include "launch/StartProgram.h"

void FormRules::Create(LaunchSettings& settings) {
    LoadSettings(settings, passwords_, run_);
}

FormOutcome FormRules::StartGame(const LaunchSettings& settings) {
    if (ended_) {
        return FormOutcome::Stay();
    }
    StartProgram(GameCommandLine(settings));
    return Close(settings);
}

void FormRules::StartServer(const LaunchSettings& settings, bool passwordEdited) {
    if (!ended_) {
        if (run_.fetchFailure && settings.serverPassword.empty() && !passwordEdited) {
            throw Exception(ErrorBoxText(*run_.fetchFailure) +
                            " No server was started, since it would start without its password: "
                            "type the password into the Password field.");
        }
        const std::string line = ServerCommandLine(settings);
        RequireServerSwitches(settings, line);
        StartProgram(line);
    }
}

FormOutcome FormRules::Close(const LaunchSettings& settings) {
    if (ended_) {
        return FormOutcome::Stay();
    }
    try {
        SaveSettings(settings, passwords_, run_);
    } catch (const PasswordStoreError& error) {
        // launcher.ini is written; only the password store failed.
        ended_ = true;
        return FormOutcome::EndAfter(error.message());
    } catch (const std::exception& error) {
        // Any error counts, not only a file's: out of memory, a caller's error.
        return CloseFailed(error.what());
    } catch (...) {
        return CloseFailed("Unexpected error");
    }
    ended_ = true;
    return FormOutcome::End();
}

FormOutcome FormRules::CloseFailed(const std::string& message) {
    if (!closeFailed_) {
        closeFailed_ = true;
        throw;
    }
    ended_ = true;
    return FormOutcome::EndAfter(ErrorBoxText(message) + " The settings were not saved.");
}
