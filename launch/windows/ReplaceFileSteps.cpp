// ReplaceFile's steps on Windows. The old file is held open for writing, letting others only read
// it, until the new file ".<name>.XXXXXXXX" beside it is written and flushed; it is let go then,
// since Windows does not rename a file over one that is open, and MoveFileEx with write-through
// puts the new file in its place. A folder of that name, a read-only file and a name that is no
// file on a disk give 5; a program that holds the file open for writing, or without letting
// others write it, gives 32. The hidden and system attributes carry over, given to the new file at
// its creation; the read-only one is refused before anything is written. Names are UTF-8 (see
// WidePath.h).

#include "launch/ReplaceFileSteps.h"

#include "launch/windows/Handle.h"
#include "launch/windows/SystemFileError.h"
#include "launch/windows/WidePath.h"

#include "launch/windows/WindowsApi.h"

#include <algorithm>

namespace {
// The attributes that a replacement takes over from the file it replaces.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

[[noreturn]] void ThrowLastError(DWORD error = GetLastError()) {
    throw SystemFileError(error);
}

class WindowsFile : public FileForReplacement {
public:
    WindowsFile() = default;
    explicit WindowsFile(Handle file) : file_(std::move(file)) {}

    std::uint64_t Length() override {
        LARGE_INTEGER length{};
        if (!GetFileSizeEx(file_.get(), &length)) {
            ThrowLastError();
        }
        return static_cast<std::uint64_t>(length.QuadPart);
    }

    void WriteAt(std::uint64_t offset, const std::vector<std::string_view>& pieces) override {
        MoveTo(offset);
        for (std::string_view piece : pieces) {
            while (!piece.empty()) {
                const auto chunk =
                    static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1u << 30));
                DWORD written = 0;
                if (!WriteFile(file_.get(), piece.data(), chunk, &written, nullptr)) {
                    ThrowLastError();
                }
                if (written == 0) {
                    ThrowLastError(ERROR_WRITE_FAULT);
                }
                piece.remove_prefix(written);
            }
        }
    }

    // The file's end moved takes its room on the disk.
    bool Reserve(std::uint64_t length) override {
        Cut(length);
        return true;
    }

    void Cut(std::uint64_t length) override {
        MoveTo(length);
        if (!SetEndOfFile(file_.get())) {
            ThrowLastError();
        }
    }

    void Flush() override {
        if (!FlushFileBuffers(file_.get())) {
            ThrowLastError();
        }
    }

    Handle& handle() { return file_; }

private:
    void MoveTo(std::uint64_t offset) {
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(file_.get(), position, nullptr, FILE_BEGIN)) {
            ThrowLastError();
        }
    }

    Handle file_;
};

// The folder part of a name, with its separator ("" for a bare name).
std::string FolderOf(const std::string& name) {
    const auto separator = name.find_last_of("\\/:");
    return separator == std::string::npos ? std::string() : name.substr(0, separator + 1);
}

class WindowsSteps : public ReplaceFileSteps {
public:
    explicit WindowsSteps(const std::string& name)
        : name_(name), path_(SystemPath(name)), folder_(FolderOf(name)) {}
    WindowsSteps(const WindowsSteps&) = delete;
    WindowsSteps& operator=(const WindowsSteps&) = delete;
    ~WindowsSteps() override { RemoveNew(); }

    FileForReplacement* OpenOld() override {
        oldAttributes_ = GetFileAttributesW(path_.c_str());
        if (oldAttributes_ == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND) {
                ThrowLastError(error);
            }
            return nullptr;
        }
        if ((oldAttributes_ & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
            // Windows refuses to replace a read-only file; the check is made here all the same,
            // since not every system that runs the launcher does (Wine as root).
            ThrowLastError(ERROR_ACCESS_DENIED);
        }
        DWORD error = ERROR_SUCCESS;
        Handle old = OpenForWriting(error);
        if (!old) {
            if (error != ERROR_FILE_NOT_FOUND) {
                ThrowLastError(error);
            }
            oldAttributes_ = INVALID_FILE_ATTRIBUTES;
            return nullptr;
        }
        old_ = WindowsFile(std::move(old));
        return &old_;
    }

    std::string FileName() const override { return name_.substr(folder_.size()); }

    FileForReplacement& CreateNew(const std::string& fileName) override {
        const DWORD kept = old_.handle() ? oldAttributes_ & kKeptAttributes : DWORD{0};
        const std::string path = folder_ + fileName;
        Handle file(CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                kept != 0 ? kept : DWORD{FILE_ATTRIBUTE_NORMAL}, nullptr));
        if (!file) {
            ThrowLastError();
        }
        newPath_ = path;
        fresh_ = WindowsFile(std::move(file));
        return fresh_;
    }

    bool NameTaken(const EInOutError& error) const override {
        const auto cause = static_cast<DWORD>(error.systemError());
        return cause == ERROR_FILE_EXISTS || cause == ERROR_ALREADY_EXISTS;
    }

    bool FolderRefusesNewFiles(const EInOutError& error) const override {
        return static_cast<DWORD>(error.systemError()) == ERROR_ACCESS_DENIED;
    }

    // The attributes were given at the creation.
    void CarryOverFromOld() override {}

    void RenameNewOverOld() override {
        if (!fresh_.handle().reset()) {
            ThrowLastError();
        }
        old_.handle().reset();
        if (!MoveFileExW(SystemPath(newPath_).c_str(), path_.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            ThrowLastError();
        }
        newPath_.clear();
    }

    // A folder that lets no file be deleted, a file on another volume than its name.
    bool RenameRefusedButFileWritable(const EInOutError& error) const override {
        const auto cause = static_cast<DWORD>(error.systemError());
        return cause == ERROR_ACCESS_DENIED || cause == ERROR_NOT_SAME_DEVICE;
    }

    void RemoveNew() override {
        fresh_.handle().reset();
        if (!newPath_.empty()) {
            DeleteFileW(SystemPath(newPath_).c_str());
            newPath_.clear();
        }
    }

    // The rename let the old file go: it is opened again as it was the first time, a file on a
    // disk open for writing that others may only read.
    FileForReplacement* OldAgain() override {
        if (!old_.handle()) {
            DWORD error = ERROR_SUCCESS;
            old_ = WindowsFile(OpenForWriting(error));
        }
        return old_.handle() ? &old_ : nullptr;
    }

    void CloseOld() override {
        if (!old_.handle().reset()) {
            ThrowLastError();
        }
    }

    // The search also matches short 8.3 names; only the entry's own name counts. A new file that a
    // running save is writing is open without sharing and stays; so does anything that is not a
    // plain file.
    void SweepFolder(const std::function<bool(const std::string& entry)>& isLeftover) override {
        WIN32_FIND_DATAW found;
        const HANDLE search =
            FindFirstFileW(SystemPath(folder_ + "." + FileName() + ".*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            return;
        }
        do {
            const std::string entry = Utf8FromWide(found.cFileName);
            if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                           FILE_ATTRIBUTE_READONLY)) == 0 &&
                isLeftover(entry)) {
                DeleteFileW(SystemPath(folder_ + entry).c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }

private:
    // The old file open for writing, letting others only read it; `error` is set where it is
    // not. Only a file on a disk counts: a device or a pipe gives 5.
    Handle OpenForWriting(DWORD& error) const {
        Handle old(CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!old) {
            error = GetLastError();
        } else if (GetFileType(old.get()) != FILE_TYPE_DISK) {
            error = ERROR_ACCESS_DENIED;
            old.reset();
        }
        return old;
    }

    std::string name_;
    std::wstring path_;
    std::string folder_;
    DWORD oldAttributes_ = INVALID_FILE_ATTRIBUTES;
    WindowsFile old_;
    WindowsFile fresh_;
    std::string newPath_; // while the new file has its own name
};
} // namespace

std::unique_ptr<ReplaceFileSteps> SystemReplaceFileSteps(const std::string& name) {
    return std::make_unique<WindowsSteps>(name);
}
