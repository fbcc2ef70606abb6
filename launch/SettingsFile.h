#pragma once

// launcher.ini in the current directory: the launch settings between runs. Six lines, each ended
// by CR LF: the resolution row, the window mode and the detail row as decimal integers, the
// players text and the server name as bytes, and an empty sixth line; the server password lives
// in the PasswordStore instead.

#include "launch/LaunchSettings.h"
#include "launch/PasswordStore.h"

// Fills the settings from launcher.ini, line by line; without such a file (or with a directory of
// that name) the settings stay as they are. Each value is stored as soon as its line has been
// read, so after an EInOutError the lines before the failing one have taken effect. A row or
// mode outside its table becomes -1 (the mode is brought into range). A non-empty sixth line
// gives the password; an empty one, or none, fetches it from `passwords`.
void LoadSettings(LaunchSettings& settings, PasswordStore& passwords);

// Writes launcher.ini from the settings, replacing the old file only once the new one is
// complete (see ReplaceFile), then stores the password in `passwords`. A failed file write
// throws EInOutError and leaves the password storage alone; a failed password store throws
// PasswordStoreError after the file has been written.
void SaveSettings(const LaunchSettings& settings, PasswordStore& passwords);
