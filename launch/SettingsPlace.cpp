#include "launch/SettingsPlace.h"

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
        if (copy.empty() || !facts.RefusedToPlayer(error, fileName)) {
            throw;
        }
        facts.MakeFolders(copy);
        write(copy);
    }
}

bool SaveSettingsBesideUnreadable(const std::string& fileName, const EInOutError& refused,
                                  const std::function<void(const std::string& path)>& write,
                                  const SettingsPlaceFacts& facts) {
    const std::string copy = facts.PlayerCopyPath(fileName);
    if (copy.empty() || facts.Exists(copy) || !facts.RefusedToPlayer(refused, fileName)) {
        return false;
    }
    facts.MakeFolders(copy);
    write(copy);
    return true;
}
