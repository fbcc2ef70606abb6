// ReadFileHead on Windows: the file is open for reading, letting others only read it, so a
// program that holds it open for writing gives 32. Error numbers are Windows' own. The name is
// UTF-8 (see WidePath.h).

#include "launch/ReadFileHead.h"

#include "launch/windows/Handle.h"
#include "launch/windows/SystemFileError.h"
#include "launch/windows/WidePath.h"

#include "launch/windows/WindowsApi.h"

#include <algorithm>

std::optional<std::string> ReadFileHead(const std::string& name, std::size_t most,
                                        bool* othersMayHaveWritten) {
    if (othersMayHaveWritten != nullptr) {
        *othersMayHaveWritten = false;
    }
    // Others may read the file while it is open, not write it.
    const std::wstring path = SystemPath(name);
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return std::nullopt;
        }
        // A folder cannot be opened as a file (5); a folder of that name counts as no file.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return std::nullopt;
        }
        throw SystemFileError(error);
    }
    // Only a file on a disk is read: a device (NUL, CON, COM1) or a pipe might never end.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        throw SystemFileError(ERROR_ACCESS_DENIED);
    }

    std::string bytes;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
        bytes.reserve(static_cast<std::size_t>(
            std::min<unsigned long long>(most, static_cast<unsigned long long>(size.QuadPart))));
    }
    char block[65536];
    while (bytes.size() < most) {
        const DWORD wanted =
            static_cast<DWORD>(std::min<std::size_t>(sizeof block, most - bytes.size()));
        DWORD got = 0;
        if (!ReadFile(file.get(), block, wanted, &got, nullptr)) {
            throw SystemFileError();
        }
        if (got == 0) {
            break;
        }
        bytes.append(block, got);
    }
    return bytes;
}
