#include "launch/windows/WidePath.h"

#include "launch/windows/CodePageText.h"
#include "launch/windows/WindowsApi.h"

namespace {
// The longest path that every file call takes in its plain form: CreateDirectoryW keeps 12 of
// MAX_PATH's characters for the names of the files in the folder, and the terminating NUL.
constexpr std::size_t kLongestPlainPath = MAX_PATH - 12 - 1;
} // namespace

std::wstring FullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return {};
    }
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    full.resize(length < size ? length : 0);
    return full;
}

std::wstring WideFromUtf8(std::string_view text) {
    return TextOfBytes(text, CP_UTF8);
}

std::string Utf8FromWide(std::wstring_view text) {
    return BytesOfText(text, CP_UTF8);
}

std::wstring SystemPath(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    // A relative name is as long as the current folder makes it.
    const std::wstring full = FullPath(wide);
    if (full.size() <= kLongestPlainPath || full.compare(0, 4, L"\\\\?\\") == 0) {
        return wide;
    }
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') {
        return L"\\\\?\\" + full;
    }
    if (full.compare(0, 2, L"\\\\") == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2); // \\server\share\...
    }
    return wide;
}
