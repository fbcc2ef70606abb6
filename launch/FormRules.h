#pragma once

// What the launcher window's events do in terms of the launch logic: the rules that every front
// end of the launcher follows, whatever its toolkit. The front end owns the controls, which hold
// the settings, and shows the errors; these rules decide what happens.

#include "launch/FormOutcome.h"
#include "launch/LaunchSettings.h"
#include "launch/PasswordStore.h"
#include "launch/SettingsRun.h"

#include <string>

class FormRules {
public:
    explicit FormRules(PasswordStore& passwords) : passwords_(passwords) {}

    // FormCreate: fills `settings`, which hold the controls' design values, from launcher.ini and
    // the password store. Throws when a step fails, after `settings` have taken what was read
    // before it: the controls show them all the same. A password that could not be read throws
    // PasswordStoreError once every other setting is in place.
    void Create(LaunchSettings& settings);

    // FormCreate as a front end runs it: `show` puts the settings into the controls, also when a
    // step fails, with what was read before it; then the failure is thrown.
    template <typename Show> void Create(LaunchSettings settings, Show&& show) {
        try {
            Create(settings);
        } catch (...) {
            show(settings);
            throw;
        }
        show(settings);
    }

    // Button1Click: starts the game, then runs the close operation (Close). A failed start
    // throws, and the window stays.
    FormOutcome StartGame(const LaunchSettings& settings);

    // Button2Click: starts one more server; the window stays. Throws Exception, and starts nothing,
    // when a field's text would move or add the server's switches (see RequireServerSwitches), or
    // when the password field is empty without the player having edited it and the store may
    // keep a password that the window never showed (see RequireNoUnshownPassword): a private
    // server must not start public because its password stayed in the store. `passwordEdited`:
    // the player has changed the password field since the window showed it (the toolkit's own
    // modified flag), so that a field the player emptied starts the server without a password.
    void StartServer(const LaunchSettings& settings, bool passwordEdited);

    // The close operation: FormClose saves the settings, and the program ends. A failed file
    // write throws: the window shows the error and stays open, and the next close tries again.
    // When that next close fails as well, the program ends all the same, so that no player is
    // ever trapped, after a message that says why and that the settings were not saved; this
    // holds for any error, not only a file's (out of memory, say). A password that the keyring
    // refused while the file was written is shown before the end too.
    FormOutcome Close(const LaunchSettings& settings);

    // The desktop session has ended: the program ends without the close operation, so nothing is
    // saved, and from here on it is ending as after a successful close.
    void EndSession() { ended_ = true; }

    // True once a close operation has succeeded or the session has ended: the program is ending,
    // and StartGame, StartServer and Close do nothing any more (the window stays as it is until
    // the program ends, and runs no handler), whatever events are still on their way.
    bool Ended() const { return ended_; }

private:
    // For a password field that is empty as the window showed it: throws Exception when the kept
    // password could not be read at start (the store is there and failed), or when the load
    // stopped before the sixth line (a number line, a file that could not be read), so never
    // asked the store, and the store, asked now (bounded as every wait for it), keeps a password
    // or fails. A store missing altogether, or one that keeps nothing, lets the server start.
    void RequireNoUnshownPassword();

    // Within a handler of Close's failure, which has that `message`: rethrows it at the first
    // failure, ends the program with the message at the next.
    FormOutcome CloseFailed(const std::string& message);

    PasswordStore& passwords_;
    SettingsRun run_;
    bool ended_ = false;
    bool closeFailed_ = false; // the last close could not write the file
};
