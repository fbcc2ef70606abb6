#pragma once

// What one run of the launcher knows of the server password between its load and its saves.
// LoadSettings starts it afresh and fills it, SaveSettings follows and updates it, so that a save
// never removes or destroys a password that this run did not show the player.

#include <string>

struct SettingsRun {
    // The load read what the PasswordStore keeps, so the window showed it: only then may an
    // empty password replace it.
    bool passwordFetched = false;

    // A password that the player wrote on the sixth line of launcher.ini, as written, until a
    // store has taken it: the saves keep it on the sixth line meanwhile.
    std::string handWrittenPassword;
};
