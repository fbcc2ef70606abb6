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
    } catch (const Exception& error) {
        if (!closeFailed_) {
            closeFailed_ = true;
            throw;
        }
        ended_ = true;
        return FormOutcome::EndAfter(ErrorBoxText(error.message()) +
                                     " The settings were not saved.");
    }
    ended_ = true;
    return FormOutcome::End();
}
