#include "launch/FormRules.h"

#include "launch/CommandLines.h"
#include "launch/ErrorBoxText.h"
#include "launch/PasswordStoreError.h"
#include "launch/PasswordStoreName.h"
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

namespace {
constexpr char kNoServerStarted[] = " No server was started, since it would start without its "
                                    "password: type the password into the Password field.";
} // namespace

void FormRules::StartServer(const LaunchSettings& settings, bool passwordEdited) {
    if (!ended_) {
        if (settings.serverPassword.empty() && !passwordEdited) {
            RequireNoUnshownPassword();
        }
        RequireServerSwitches(settings);
        StartProgram(ServerCommandLine(settings));
    }
}

void FormRules::RequireNoUnshownPassword() {
    if (run_.fetchFailure) {
        throw Exception(ErrorBoxText(*run_.fetchFailure) + kNoServerStarted);
    }
    if (run_.sixthLineRead || run_.keptPassword) {
        // The sixth line gave the password, or the store was asked at start (also where a sixth
        // line that someone else could have written was passed over).
        return;
    }
    // The load stopped before the sixth line, so the store was never asked: it is asked now, and
    // what it gives is neither shown nor taken as known to the run, so that no save removes or
    // stores anything because of it.
    bool keeps = false;
    try {
        keeps = !passwords_.Fetch().empty();
    } catch (const PasswordStoreError& error) {
        if (error.cause() == PasswordStoreError::Cause::Missing) {
            return; // no store at all keeps nothing
        }
        throw Exception(ErrorBoxText(error.message()) + kNoServerStarted);
    }
    if (keeps) {
        throw Exception(std::string("The server password kept in ") + PasswordStoreName() +
                        " was not read, since launcher.ini could not be read to its end." +
                        kNoServerStarted);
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
