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

// Fills the settings from launcher.ini, line by line (see LoadSettingsFromBytes). A sixth line
// holding text that someone other than the player or root could have written (see ReadFileHead)
// is no password: it counts as never read (see SettingsRun), and the password is fetched from
// `passwords` as for an empty one. Without such a file (or with a directory of that name) the
// settings stay as they are but for the password, which is per user: it is fetched from
// `passwords` all the same. Throws EInOutError when the file cannot be read (it is not a regular
// file, it is locked, ...); nothing is fetched then. Only the file's first bytes are read, as many
// as six lines of the longest need (see SettingsReader::kMostBytesNeeded), however large the file
// is.
void LoadSettings(LaunchSettings& settings, PasswordStore& passwords, SettingsRun& run);

// Fills the settings from the bytes of a launcher.ini. Each value is stored as soon as its line
// has been read, so after an EInOutError the lines before the failing one have taken effect and
// nothing is fetched. A row or mode outside its table becomes -1 (the mode is brought into
// range). A non-empty sixth line gives the password, and `run` remembers it as written by hand;
// an empty one, or none, fetches it from `passwords`. A fetch that fails leaves the password as
// it was and throws its PasswordStoreError after every other setting has been taken, unless the
// storage is missing altogether: then there is nothing kept to show, and nothing is said.
// `run` learns what the fetch gave, and whether the load got to the sixth line. A UTF-8
// byte-order mark at the very start of the bytes (as some editors write one) is passed over; a
// UTF-16 one makes the bytes UTF-16 text (see SettingsFileText). A sixth line holding a NUL byte
// counts as empty. A line longer than SettingsReader::kLongestLine, or one that cannot be
// converted from UTF-16, throws EInOutError kUnreadableLine naming it.
void LoadSettingsFromBytes(std::string_view bytes, LaunchSettings& settings,
                           PasswordStore& passwords, SettingsRun& run);

// Writes launcher.ini from the settings, replacing the old file only once the new one is
// complete (see ReplaceFile), then stores the password in `passwords`:
// - a password is stored only when it differs from what this run knows the store to keep
//   (`run`): one that the player left as it was fetched is not stored again, so a close never
//   undoes a change that another launcher made meanwhile; a password that the run does not know
//   the store to keep (a typed one, after a failed fetch, or one written by hand) is stored
//   whenever it is not empty;
// - an empty password replaces the kept one only when this run fetched it, so a run that never
//   showed the kept password cannot remove it;
// - a password written by hand on the sixth line stays there until a store has taken it: the
//   file is written with it, and once the store succeeds, written again with the sixth line
//   empty. If the store fails, its PasswordStoreError says that the password stays in the file.
//   When the player has emptied the password, the sixth line is written empty.
// - a sixth line that this run never read (the load could not read the file, or a number line
//   stopped it) is read from the file again before it is written, and kept as it is; it is not
//   taken as the password, since the player was never shown it. When the file cannot be read
//   then, the save fails with that EInOutError and writes nothing; but a game folder's file of
//   someone else's that the player may not even read is left as it is, its sixth line with it,
//   and the settings go to the player's copy (see SaveSettingsBesideUnreadable).
// The sixth line holds nothing in any other case.
// A failed file write throws EInOutError and leaves the password storage alone; a failed store
// throws PasswordStoreError after the file has been written. A text of the file with a line break
// (CR or LF) cannot be written as a line: that is a caller's error, std::logic_error, and nothing
// is written. The password is no line of the file: a line break in it (a keyring's password may
// hold any bytes) keeps nothing from being written, and the store has it as it is.
void SaveSettings(const LaunchSettings& settings, PasswordStore& passwords, SettingsRun& run);

// The sixth line of launcher.ini's bytes, found by the steps of a load (see
// LoadSettingsFromBytes), also when a number line before it would stop the load there; empty when
// it holds a NUL byte. Throws EInOutError kUnreadableLine as the load does.
std::string SettingsFileSixthLine(std::string_view bytes);

// The bytes of launcher.ini for the settings, with `sixthLine` as its sixth line: what
// SaveSettings writes. Throws std::logic_error for a text with a line break.
std::string SettingsFileBytes(const LaunchSettings& settings, std::string_view sixthLine = {});
