#pragma once

// What one run of the launcher knows of the server password between its load and its saves.
// LoadSettings starts it afresh and fills it, SaveSettings follows and updates it, so that a save
// never removes or destroys a password that this run did not show the player, and stores only a
// password that differs from the kept one.

#include <optional>
#include <string>

struct SettingsRun {
    // What the PasswordStore keeps, as this run read it (so the window showed it) or last stored
    // it; none while this run does not know it. Only a password that differs from it is stored,
    // and an empty password replaces the kept one only when this run knows it.
    std::optional<std::string> keptPassword;

    // A password that the player wrote on the sixth line of launcher.ini, as written, until a
    // store has taken it: the saves keep it on the sixth line meanwhile.
    std::string handWrittenPassword;

    // The load read launcher.ini up to its sixth line, or found no such file. Otherwise (the file
    // could not be read, a number line stopped the load, or the sixth line holds text that
    // someone other than the player could have written) this run never saw the sixth line: each
    // save reads it from the file again and keeps it there.
    bool sixthLineRead = false;

    // Why the kept password could not be read at start, when the store is there and failed (a
    // store that is missing altogether keeps nothing to read); none otherwise. The password field
    // is then empty only because of that failure.
    std::optional<std::string> fetchFailure;
};
