#include "launch/ReplaceFile.h"

#include "launch/windows/Handle.h"
#include "launch/windows/SystemFileError.h"

#include <windows.h>
// windows.h names its own ReplaceFileA/W "ReplaceFile"; this file defines the launcher's.
#undef ReplaceFile

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// The attributes that a replacement takes over from the file it replaces.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// New files are named "<name>.<8 hex digits>.new" beside the file they replace.
constexpr char kNewSuffix[] = ".new";
constexpr std::size_t kTailLength = 1 + 8 + sizeof kNewSuffix - 1;

[[noreturn]] void ThrowLastError(DWORD error = GetLastError()) {
    throw SystemFileError(error);
}

void WriteAll(HANDLE file, const std::vector<std::string_view>& pieces) {
    for (std::string_view piece : pieces) {
        while (!piece.empty()) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file, piece.data(), chunk, &written, nullptr)) {
                ThrowLastError();
            }
            if (written == 0) {
                ThrowLastError(ERROR_WRITE_FAULT);
            }
            piece.remove_prefix(written);
        }
    }
}

// Writes the pieces over the start of an open file and cuts it after them.
void WriteInPlace(HANDLE file, const std::vector<std::string_view>& pieces) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
        ThrowLastError();
    }
    WriteAll(file, pieces);
    if (!SetEndOfFile(file) || !FlushFileBuffers(file)) {
        ThrowLastError();
    }
}

// The folder part of a name, with its separator ("" for a bare name).
std::string FolderOf(const std::string& name) {
    const auto separator = name.find_last_of("\\/:");
    return separator == std::string::npos ? std::string() : name.substr(0, separator + 1);
}

bool IsHexDigits(std::string_view text) {
    return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Removes new files of earlier saves that never got renamed (the launcher was killed during
// the save). One that another save is still writing is open without sharing and stays.
void SweepLeftovers(const std::string& name) {
    WIN32_FIND_DATAA found;
    const std::string pattern = name + ".*" + kNewSuffix;
    const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string folder = FolderOf(name);
    const std::string fileName = name.substr(folder.size());
    do {
        const std::string_view entry = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            entry.size() == fileName.size() + kTailLength &&
            entry.substr(0, fileName.size() + 1) == fileName + "." &&
            IsHexDigits(entry.substr(fileName.size() + 1, 8)) &&
            entry.substr(fileName.size() + 9) == kNewSuffix) {
            DeleteFileA((folder + found.cFileName).c_str());
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// A new file beside `name`, open for writing without sharing; it is removed again unless Keep()
// is called.
class NewFileBeside {
public:
    NewFileBeside(const std::string& name, DWORD attributes) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            LARGE_INTEGER counter{};
            QueryPerformanceCounter(&counter);
            const unsigned tail = static_cast<unsigned>(counter.QuadPart) * 2654435761u ^
                                  GetCurrentProcessId() ^ static_cast<unsigned>(attempt) << 24;
            char hex[9];
            std::snprintf(hex, sizeof hex, "%08x", tail);
            path_ = name + "." + hex + kNewSuffix;
            file_ = Handle(CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       attributes, nullptr));
            if (file_) {
                error_ = 0;
                return;
            }
            error_ = GetLastError();
            if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS) {
                return;
            }
        }
    }
    NewFileBeside(const NewFileBeside&) = delete;
    NewFileBeside& operator=(const NewFileBeside&) = delete;
    ~NewFileBeside() {
        if (!kept_ && error_ == 0) {
            file_.reset();
            DeleteFileA(path_.c_str());
        }
    }

    DWORD error() const { return error_; } // of a failed creation, 0 when created
    Handle& file() { return file_; }
    const std::string& path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    Handle file_;
    DWORD error_ = ERROR_FILE_EXISTS;
    bool kept_ = false;
};
} // namespace

void ReplaceFile(const std::string& name, const std::vector<std::string_view>& pieces) {
    const DWORD oldAttributes = GetFileAttributesA(name.c_str());
    if (oldAttributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            ThrowLastError(error);
        }
    } else if ((oldAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        // Windows refuses to replace a read-only file; the check is made here all the same,
        // since not every system that runs the launcher does (Wine as root).
        ThrowLastError(ERROR_ACCESS_DENIED);
    }

    // The old file stays open until the new one is complete: nobody else may write it meanwhile,
    // and a program that holds it open for writing, or without letting others write it, makes
    // the save fail with 32 before anything is written.
    Handle old;
    if (oldAttributes != INVALID_FILE_ATTRIBUTES) {
        old = Handle(CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!old) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND) {
                ThrowLastError(error);
            }
        } else if (GetFileType(old.get()) != FILE_TYPE_DISK) {
            ThrowLastError(ERROR_ACCESS_DENIED);
        }
    }

    SweepLeftovers(name);
    NewFileBeside fresh(name,
                        FILE_ATTRIBUTE_NORMAL | (old ? oldAttributes & kKeptAttributes : DWORD{0}));
    if (fresh.error() != 0) {
        // A folder that takes no new files, but a file that may be written: the bytes go into
        // the file itself.
        if (old && fresh.error() == ERROR_ACCESS_DENIED) {
            WriteInPlace(old.get(), pieces);
            if (!old.reset()) {
                ThrowLastError();
            }
            return;
        }
        ThrowLastError(fresh.error());
    }
    WriteAll(fresh.file().get(), pieces);
    if (!FlushFileBuffers(fresh.file().get()) || !fresh.file().reset()) {
        ThrowLastError();
    }
    old.reset();
    if (!MoveFileExA(fresh.path().c_str(), name.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ThrowLastError();
    }
    fresh.Keep();
}
