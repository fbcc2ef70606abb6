// The Windows part of the shared settings file cases: share modes of another handle, file
// attributes, sparse files, LOCALAPPDATA.

#include "tests/support/SystemFileFixture.h"

#include "launch/windows/Handle.h"
#include "launch/windows/WindowsApi.h"

#include <optional>

namespace fs = std::filesystem;

namespace {
// Another program (here: another handle) holds launcher.ini open.
HoldCase ShareCase(const std::string& name, DWORD access, DWORD share, int loadError) {
    // The file is opened when hold is called and must exist by then, because of OPEN_EXISTING.
    return {name,
            [access, share](const fs::path& file) -> Held {
                auto held = std::make_shared<Handle>(CreateFileW(file.c_str(), access, share,
                                                                 nullptr, OPEN_EXISTING,
                                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
                // A failed open gives an empty Held, so a caller can tell that nothing is held.
                return *held ? held : nullptr;
            },
            loadError};
}

bool HasAttribute(const fs::path& file, DWORD attribute) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set; without the first check a missing file would seem
    // to have the attribute.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & attribute) != 0;
}

std::optional<std::wstring> Variable(const wchar_t* name) {
    // This size counts the terminating NUL, the second call's result does not: for "abc" they are
    // 4 and 3, and the resize drops the extra character. An unset variable gives 0, an empty one
    // 1.
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}
} // namespace

// Windows checks sharing both ways: the holder must allow the new access, and the new opener must
// allow the access already held. So a holder with write access can cause 32, a sharing violation,
// even where it lets others read and write.
std::vector<HoldCase> SystemHoldCases() {
    return {
        ShareCase("OpenForWritingLettingOthersRead", GENERIC_WRITE, FILE_SHARE_READ, 32),
        ShareCase("OpenForReadingLettingOthersRead", GENERIC_READ, FILE_SHARE_READ, 0),
        ShareCase("OpenForReadingWithoutSharing", GENERIC_READ, 0, 32),
        ShareCase("OpenForWritingLettingOthersReadAndWrite", GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, 32),
    };
}

void MakeReadOnly(const fs::path& file) {
    // Replaces the file's settable attributes rather than adding one to them.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
}

bool IsReadOnly(const fs::path& file) {
    return HasAttribute(file, FILE_ATTRIBUTE_READONLY);
}

void GiveWhatIsKept(const fs::path& file) {
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

bool HasWhatIsKept(const fs::path& file) {
    return HasAttribute(file, FILE_ATTRIBUTE_HIDDEN);
}

void GrowSparse(const fs::path& file, std::uint64_t size) {
    Handle handle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD returned = 0;
    // Comes before the file grows, so that the new range becomes a hole instead of taking up
    // clusters.
    DeviceIoControl(handle.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    // SetEndOfFile cuts or extends at the file pointer, so the pointer has to be moved first.
    SetFilePointerEx(handle.get(), end, nullptr, FILE_BEGIN);
    SetEndOfFile(handle.get());
}

Held PlayerCopiesBelow(const fs::path& folder) {
    // Read before the next line overwrites it.
    auto previous = std::make_shared<std::optional<std::wstring>>(Variable(L"LOCALAPPDATA"));
    SetEnvironmentVariableW(L"LOCALAPPDATA", folder.wstring().c_str());
    return Held(previous.get(), [previous](void*) {
        // A null value removes the variable, as it was if it had been unset before.
        SetEnvironmentVariableW(L"LOCALAPPDATA", *previous ? (*previous)->c_str() : nullptr);
    });
}
