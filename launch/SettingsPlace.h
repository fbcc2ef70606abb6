#pragma once

// Which file holds the settings: launcher.ini in the game folder (the current directory), or the
// player's own copy of it, for a game folder that the player may not write (an installed game).
// The copy, once it exists, is read instead of the game folder's file and takes every save; it
// lives in a folder of the player's own (see the platform's SettingsPlaceFacts).

#include "launch/EInOutError.h"

#include <functional>
#include <string>

// What the rule needs to know of the platform.
class SettingsPlaceFacts {
public:
    virtual ~SettingsPlaceFacts() = default;

    // The path of the player's copy of the game folder's file `fileName`; empty when there is no
    // place for it (no home folder, a game folder that is gone, folders of someone else's).
    virtual std::string PlayerCopyPath(const std::string& fileName) const = 0;

    // True when anything has that name, also what cannot be read (a folder, a device); false
    // when the system says nothing of it (no such name, a folder that may not be searched).
    virtual bool Exists(const std::string& path) const = 0;

    // True when `error`, which writing the file `name` gave, says that the player may not write
    // there: the permissions of someone else's folder or file, a read-only file system, or a
    // symbolic link that someone else could have planted there (which is not followed). False
    // for a file that the player made read-only, and for any other failure.
    virtual bool RefusedToPlayer(const EInOutError& error, const std::string& name) const = 0;

    // Creates the missing folders of the copy's path, private to the player.
    virtual void MakeFolders(const std::string& copyPath) const = 0;
};

// The platform's facts (launch/posix, launch/windows).
const SettingsPlaceFacts& SystemSettingsPlaceFacts();

// The file that the settings are read from: the player's copy of `fileName` when it exists,
// otherwise `fileName` itself.
std::string SettingsReadPath(const std::string& fileName,
                             const SettingsPlaceFacts& facts = SystemSettingsPlaceFacts());

// Saves the settings with `write`, which writes the file whose path it is given: the player's copy
// once it exists; otherwise `fileName`, and when the player may not write that, the copy, whose
// folders are made first. Throws the EInOutError of the write that counts: the copy's once it is
// written to, otherwise the one of `fileName`.
void SaveSettingsTo(const std::string& fileName,
                    const std::function<void(const std::string& path)>& write,
                    const SettingsPlaceFacts& facts = SystemSettingsPlaceFacts());

// Saves the settings with `write` into the player's copy, its folders made first, when the game
// folder's `fileName` could not even be read (`refused`, the error of reading it) because it is
// not the player's: that file stays as it is, its sixth line with it. False, with nothing
// written, for any other failure (the player's own unreadable file is the player's to mend) and
// where there is no place for a copy.
bool SaveSettingsBesideUnreadable(const std::string& fileName, const EInOutError& refused,
                                  const std::function<void(const std::string& path)>& write,
                                  const SettingsPlaceFacts& facts = SystemSettingsPlaceFacts());
