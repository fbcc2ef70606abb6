// The player's copy on Linux: $XDG_CONFIG_HOME/quorbel-launcher/<the game folder's real path>/,
// with ~/.config when XDG_CONFIG_HOME is unset or not absolute, in folders of the player's own:
// folders there that belong to someone else, or that others may write (everyone, or a group with
// members besides the player), are not used.

#include "launch/SettingsPlace.h"

#include "launch/posix/PlantedFolderFacts.h"
#include "launch/posix/SystemFileError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The player's home folder: $HOME, or the account's own when that is unset or not absolute.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); IsAbsolute(home)) {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && IsAbsolute(found->pw_dir)) {
        return found->pw_dir;
    }
    return {};
}

std::string ConfigFolder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); IsAbsolute(config)) {
        return config;
    }
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.config";
}

// The current directory's real path ("" when it is gone), as the system keeps it.
std::string CurrentFolder() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// The owner of the folder that holds `name`.
bool FolderOfOthers(const std::string& name) {
    const auto slash = name.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
    struct stat status {};
    return ::stat(folder.c_str(), &status) < 0 || status.st_uid != ::geteuid();
}

// True unless a folder of `copyPath`, from `config` down to the one that holds the copy, belongs
// to someone else or may be written by others (see OthersMayPlantIn): they could have put
// anything there, or could put it there later. Folders that are not there yet, or that cannot be
// looked at, are for the save to make or to fail on.
bool FoldersOfPlayer(const std::string& config, const std::string& copyPath) {
    for (std::size_t end = config.size(); end != std::string::npos;
         end = copyPath.find('/', end + 1)) {
        struct stat status {};
        if (::stat(copyPath.substr(0, end).c_str(), &status) < 0) {
            return true;
        }
        if (status.st_uid != ::geteuid() ||
            OthersMayPlantInFolder(copyPath.substr(0, end), status)) {
            return false;
        }
    }
    return true;
}

// True when `name` is a symbolic link, or another user's name that is no regular file, in a folder
// that others could have planted it in.
bool IsPlantedLink(const std::string& name) {
    const OpenedFolder folder = OpenFolderOf(name);
    struct stat named {};
    return folder.othersMayPlant &&
           ::fstatat(folder.folder.get(), folder.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           IsPlantedName(named, OthersFolder::Planted);
}

class PosixFacts : public SettingsPlaceFacts {
public:
    // Empty as well when the copy's folders are not the player's own.
    std::string PlayerCopyPath(const std::string& fileName) const override {
        const std::string config = ConfigFolder();
        std::string game = CurrentFolder();
        if (config.empty() || game.empty() || game[0] != '/') {
            return {};
        }
        if (game == "/") {
            game.clear();
        }
        const std::string copy = config + "/quorbel-launcher" + game + "/" + fileName;
        return FoldersOfPlayer(config, copy) ? copy : std::string();
    }

    bool Exists(const std::string& path) const override {
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0;
    }

    bool RefusedToPlayer(const EInOutError& error, const std::string& name) const override {
        switch (error.systemError()) {
        case EROFS:
            return true;
        case ELOOP:
            // A link that others could have planted is not the player's to follow.
            return IsPlantedLink(name);
        case EACCES:
        case EPERM:
            break;
        default:
            return false;
        }
        // The player's own file without write permission is the player's to mend; someone
        // else's file, or someone else's folder without the file, is not.
        struct stat status {};
        if (::stat(name.c_str(), &status) == 0) {
            return status.st_uid != ::geteuid();
        }
        return errno != ENOENT || FolderOfOthers(name);
    }

    void MakeFolders(const std::string& copyPath) const override {
        for (std::size_t slash = copyPath.find('/', 1); slash != std::string::npos;
             slash = copyPath.find('/', slash + 1)) {
            const std::string folder = copyPath.substr(0, slash);
            if (::mkdir(folder.c_str(), 0700) < 0 && errno != EEXIST) {
                throw SystemFileError(errno);
            }
        }
        // Someone else may have made a missing folder since the path was taken.
        const std::string config = ConfigFolder();
        if (copyPath.compare(0, config.size(), config) != 0 || !FoldersOfPlayer(config, copyPath)) {
            throw EInOutError(EInOutError::kAccessDenied);
        }
    }
};
} // namespace

const SettingsPlaceFacts& SystemSettingsPlaceFacts() {
    static const PosixFacts facts;
    return facts;
}
