#pragma once

// launcher.ini in the current directory, or the player's copy of it where the player may not
// write there (see SettingsPlace.h): the launch settings between runs. Six lines, each ended
// by CR LF: the resolution row, the window mode and the detail row as decimal integers, the
// players text and the server name as bytes, and an empty sixth line; the server password lives
// in the PasswordStore instead.

#include "launch/LaunchSettings.h"
#include "launch/PasswordStore.h"
#include "launch/SettingsRun.h"

#include <string>
#include <string_view>

// Fills the settings from launcher.ini, line by line (see LoadSettingsFromBytes). Without such a
// file (or with a directory of that name) the settings stay as they are but for the password,
// which is per user: it is fetched from `passwords` all the same. Throws EInOutError when the
// file cannot be read (it is not a regular file, it is locked, ...); nothing is fetched then.
void LoadSettings(LaunchSettings& settings, PasswordStore& passwords, SettingsRun& run);

// Fills the settings from the bytes of a launcher.ini. Each value is stored as soon as its line
// has been read, so after an EInOutError the lines before the failing one have taken effect and
// nothing is fetched. A row or mode outside its table becomes -1 (the mode is brought into
// range). A non-empty sixth line gives the password, and `run` remembers it as written by hand;
// an empty one, or none, fetches it from `passwords`. A fetch that fails leaves the password as
// it was and throws its PasswordStoreError after every other setting has been taken, unless the
// storage is missing altogether: then there is nothing kept to show, and nothing is said.
// `run` learns whether the fetch succeeded.
void LoadSettingsFromBytes(std::string_view bytes, LaunchSettings& settings,
                           PasswordStore& passwords, SettingsRun& run);

// Writes launcher.ini from the settings, replacing the old file only once the new one is
// complete (see ReplaceFile), then stores the password in `passwords`:
// - a password is stored whenever it is not empty;
// - an empty password replaces the kept one only when this run fetched it (`run`), so a run that
//   never showed the kept password cannot remove it;
// - a password written by hand on the sixth line stays there until a store has taken it: the
//   file is written with it, and once the store succeeds, written again with the sixth line
//   empty. If the store fails, its PasswordStoreError says that the password stays in the file.
//   When the player has emptied the password, the sixth line is written empty.
// The sixth line holds nothing in any other case.
// A failed file write throws EInOutError and leaves the password storage alone; a failed store
// throws PasswordStoreError after the file has been written. A text with a line break (CR or LF)
// cannot be written as a line: that is a caller's error, std::logic_error, and nothing is
// written.
void SaveSettings(const LaunchSettings& settings, PasswordStore& passwords, SettingsRun& run);

// The bytes of launcher.ini for the settings, with `sixthLine` as its sixth line: what
// SaveSettings writes. Throws std::logic_error for a text with a line break.
std::string SettingsFileBytes(const LaunchSettings& settings, std::string_view sixthLine = {});
