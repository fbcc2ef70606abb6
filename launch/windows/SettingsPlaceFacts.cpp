// The player's copy on Windows: %LOCALAPPDATA%\VirtualStore\<the game folder's full path without
// its drive>\, where Windows keeps what classic programs write into protected folders. Paths are
// UTF-8, taken from and given to the system's W calls (see WidePath.h).

#include "launch/SettingsPlace.h"

#include "launch/windows/SystemFileError.h"
#include "launch/windows/WidePath.h"

#include "launch/windows/WindowsApi.h"

namespace {
std::string CurrentFolder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    const DWORD length = size == 0 ? 0 : GetCurrentDirectoryW(size, folder.data());
    folder.resize(length < size ? length : 0);
    return Utf8FromWide(folder);
}

std::string LocalAppData() {
    const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    std::wstring folder(size, L'\0');
    const DWORD length =
        size == 0 ? 0 : GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), size);
    folder.resize(length < size ? length : 0);
    return Utf8FromWide(folder);
}

class WindowsFacts : public SettingsPlaceFacts {
public:
    std::string PlayerCopyPath(const std::string& fileName) const override {
        std::string game = CurrentFolder();
        std::string local = LocalAppData();
        // Only a folder on a drive letter has a place in the VirtualStore.
        if (game.size() < 2 || game[1] != ':' || local.empty()) {
            return {};
        }
        game.erase(0, 2);
        while (!game.empty() && (game.back() == '\\' || game.back() == '/')) {
            game.pop_back();
        }
        while (!local.empty() && (local.back() == '\\' || local.back() == '/')) {
            local.pop_back();
        }
        return local + "\\VirtualStore" + game + "\\" + fileName;
    }

    bool Exists(const std::string& path) const override {
        return GetFileAttributesW(SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    bool RefusedToPlayer(const EInOutError& error, const std::string& name) const override {
        switch (error.systemError()) {
        case ERROR_WRITE_PROTECT:
            return true;
        case ERROR_ACCESS_DENIED: {
            // The file's own read-only attribute is the player's to mend, and so is a folder of
            // that name; anything else is the protection of the folder or the file.
            const DWORD attributes = GetFileAttributesW(SystemPath(name).c_str());
            return attributes == INVALID_FILE_ATTRIBUTES ||
                   (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
        }
        default:
            return false;
        }
    }

    void MakeFolders(const std::string& copyPath) const override {
        for (std::size_t separator = copyPath.find_first_of("\\/", 3);
             separator != std::string::npos;
             separator = copyPath.find_first_of("\\/", separator + 1)) {
            const std::string folder = copyPath.substr(0, separator);
            const std::wstring path = SystemPath(folder);
            const DWORD attributes = GetFileAttributesW(path.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                continue;
            }
            if (!CreateDirectoryW(path.c_str(), nullptr)) {
                const DWORD error = GetLastError();
                if (error != ERROR_ALREADY_EXISTS) {
                    throw SystemFileError(error);
                }
            }
        }
    }
};
} // namespace

const SettingsPlaceFacts& SystemSettingsPlaceFacts() {
    static const WindowsFacts facts;
    return facts;
}
