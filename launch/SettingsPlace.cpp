/*
 * Chooses between the game folder's file and the player's copy for each load or save, while the
 * caller's function does the writing. An existing copy wins outright; otherwise a save goes to the
 * copy only after an error that the platform facts call a refusal.
 */
#include "launch/SettingsPlace.h"

namespace {
// Saves with `write` into the player's copy, its folders made first, when `refused` says that the
// game folder's `fileName` is not the player's; false, with nothing written, otherwise.
bool SaveToCopyWhenRefused(const std::string& fileName, const std::string& copy,
                           const EInOutError& refused,
                           const std::function<void(const std::string& path)>& write,
                           const SettingsPlaceFacts& facts) {
    if (copy.empty() || !facts.RefusedToPlayer(refused, fileName)) {
        return false;
    }
    // The folders must exist before the write, and they are made only after a refusal, so a
    // failure of another kind leaves no empty folders behind.
    facts.MakeFolders(copy);
    write(copy);
    return true;
}
} // namespace

std::string SettingsReadPath(const std::string& fileName, const SettingsPlaceFacts& facts) {
    const std::string copy = facts.PlayerCopyPath(fileName);
    return !copy.empty() && facts.Exists(copy) ? copy : fileName;
}

void SaveSettingsTo(const std::string& fileName,
                    const std::function<void(const std::string& path)>& write,
                    const SettingsPlaceFacts& facts) {
    const std::string copy = facts.PlayerCopyPath(fileName);
    if (!copy.empty() && facts.Exists(copy)) {
        write(copy);
        return;
    }
    try {
        write(fileName);
    } catch (const EInOutError& error) {
        // If writing the copy throws, that error leaves this handler in place of the first one;
        // the rethrow below is reached only when no copy was tried.
        if (!SaveToCopyWhenRefused(fileName, copy, error, write, facts)) {
            throw;
        }
    }
}

bool SaveSettingsBesideUnreadable(const std::string& fileName, const EInOutError& refused,
                                  const std::function<void(const std::string& path)>& write,
                                  const SettingsPlaceFacts& facts) {
    const std::string copy = facts.PlayerCopyPath(fileName);
    // An existing copy gives false: it is the file that loads read, so the refusal of the game
    // folder's file does not lead to overwriting it here.
    return !copy.empty() && !facts.Exists(copy) &&
           SaveToCopyWhenRefused(fileName, copy, refused, write, facts);
}
