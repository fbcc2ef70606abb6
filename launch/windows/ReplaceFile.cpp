// ReplaceFile on Windows. The old file is held open for writing, letting others only read it,
// until the new file ".<name>.XXXXXXXX" beside it is written and flushed; then MoveFileEx with
// write-through puts the new file in its place. A folder of that name, a read-only file and a
// name that is no file on a disk give 5; a program that holds the file open for writing, or
// without letting others write it, gives 32. The hidden and system attributes carry over; the
// read-only one is refused before anything is written. Names are UTF-8 (see WidePath.h).

#include "launch/ReplaceFile.h"

#include "launch/NewFileName.h"
#include "launch/windows/Handle.h"
#include "launch/windows/SystemFileError.h"
#include "launch/windows/WidePath.h"

#include "launch/windows/WindowsApi.h"

#include <algorithm>

namespace {
// The attributes that a replacement takes over from the file it replaces.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// New files are named ".<name>." and eight letters or digits, beside the file they replace.

[[noreturn]] void ThrowLastError(DWORD error = GetLastError()) {
    throw SystemFileError(error);
}

std::size_t TotalSize(const std::vector<std::string_view>& pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) {
        size += piece.size();
    }
    return size;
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

void SetLength(HANDLE file, std::size_t length) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(length);
    if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
        ThrowLastError();
    }
}

// Writes the pieces over the start of an open file and cuts it after them. The room for a longer
// content is taken first, so that a full disk fails before any old byte is overwritten.
void WriteInPlace(HANDLE file, const std::vector<std::string_view>& pieces) {
    const std::size_t length = TotalSize(pieces);
    LARGE_INTEGER oldLength{};
    if (!GetFileSizeEx(file, &oldLength)) {
        ThrowLastError();
    }
    if (length > static_cast<std::size_t>(oldLength.QuadPart)) {
        SetLength(file, length);
    }
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
        ThrowLastError();
    }
    WriteAll(file, pieces);
    SetLength(file, length);
    if (!FlushFileBuffers(file)) {
        ThrowLastError();
    }
}

// The folder part of a name, with its separator ("" for a bare name).
std::string FolderOf(const std::string& name) {
    const auto separator = name.find_last_of("\\/:");
    return separator == std::string::npos ? std::string() : name.substr(0, separator + 1);
}

// Removes what saves that crashed left beside `name`: files named as NewFileBeside names them.
// One that a running save is writing is open without sharing and stays; so does anything that
// is not a plain file.
void SweepLeftovers(const std::string& name) {
    const std::string folder = FolderOf(name);
    const std::string fileName = name.substr(folder.size());
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileW(SystemPath(folder + "." + fileName + ".*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::string entry = Utf8FromWide(found.cFileName);
        // The search also matches short 8.3 names; only the entry's own name counts.
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                       FILE_ATTRIBUTE_READONLY)) == 0 &&
            IsNewFileName(entry, fileName)) {
            DeleteFileW(SystemPath(folder + entry).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// A new file beside `name`, open for writing without sharing; it is removed again unless Keep()
// is called.
class NewFileBeside {
public:
    NewFileBeside(const std::string& name, DWORD attributes) {
        const std::string folder = FolderOf(name);
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = folder + NewFileName(name.substr(folder.size()));
            file_ = Handle(CreateFileW(SystemPath(path_).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, attributes, nullptr));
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
            DeleteFileW(SystemPath(path_).c_str());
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
    const std::wstring path = SystemPath(name);
    const DWORD oldAttributes = GetFileAttributesW(path.c_str());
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
        old = Handle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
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

    const DWORD kept = old ? oldAttributes & kKeptAttributes : DWORD{0};
    NewFileBeside fresh(name, kept != 0 ? kept : DWORD{FILE_ATTRIBUTE_NORMAL});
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
    if (!MoveFileExW(SystemPath(fresh.path()).c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // The name may not be replaced, but the file itself may be written (a folder that lets
        // no file be deleted, a file on another volume than its name): the bytes go into it.
        if (oldAttributes != INVALID_FILE_ATTRIBUTES &&
            (error == ERROR_ACCESS_DENIED || error == ERROR_NOT_SAME_DEVICE)) {
            Handle again(CreateFileW(path.c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
            if (again && GetFileType(again.get()) == FILE_TYPE_DISK) {
                WriteInPlace(again.get(), pieces);
                if (!again.reset()) {
                    ThrowLastError();
                }
                return;
            }
        }
        ThrowLastError(error);
    }
    fresh.Keep();
    SweepLeftovers(name);
}
