// A stand-in for the Windows game bin/quorbel.exe: each start records its process id, the show
// state that its starter asked for (STARTUPINFO's wShowWindow, -1 when none), its current folder,
// its whole command line (GetCommandLineW) and the arguments that CommandLineToArgvW parses from
// it, then exits at once.
//
// The record goes to the folder that the environment variable QUORBEL_STANDIN_RECORDS names, or
// else to the folder "starts" beside the program. It is one file per start, "<time>-<pid>.start":
// the fields above as UTF-8, each ended by a NUL byte, the program's own name as the first
// argument. It is written under another name and renamed into place, so a reader never sees half
// of it; beside it, "<time>-<pid>.ansi" holds the bytes of GetCommandLineA, written before. While a
// file named "hold" lies in the records folder, the program stays running after recording (at most
// a minute), so that a test can see it outlive its starter.

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {
std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back(); // the terminating NUL
    return bytes;
}

std::wstring RecordsFolder() {
    wchar_t buffer[32768];
    const DWORD length = GetEnvironmentVariableW(L"QUORBEL_STANDIN_RECORDS", buffer, 32768);
    if (length > 0 && length < 32768) {
        return buffer;
    }
    const DWORD pathLength = GetModuleFileNameW(nullptr, buffer, 32768);
    std::wstring folder(buffer, pathLength);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + L"starts";
}

bool WriteWhole(const std::wstring& name, const std::string& bytes) {
    const HANDLE file =
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    return CloseHandle(file) && ok;
}
} // namespace

int main() {
    std::string record = std::to_string(GetCurrentProcessId()) + '\0';
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : -1;
    record += std::to_string(show) + '\0';
    wchar_t currentFolder[32768];
    const DWORD folderLength = GetCurrentDirectoryW(32768, currentFolder);
    record += Utf8(folderLength > 0 && folderLength < 32768 ? currentFolder : L"") + '\0';
    const wchar_t* commandLine = GetCommandLineW();
    record += Utf8(commandLine) + '\0';
    int count = 0;
    if (wchar_t** arguments = CommandLineToArgvW(commandLine, &count)) {
        for (int i = 0; i < count; ++i) {
            record += Utf8(arguments[i]) + '\0';
        }
        LocalFree(arguments);
    }

    const std::wstring folder = RecordsFolder();
    CreateDirectoryW(folder.c_str(), nullptr);
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    wchar_t name[64];
    std::swprintf(name, 64, L"\\%020llu-%010lu",
                  (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime,
                  GetCurrentProcessId());
    const std::wstring base = folder + name;
    if (!WriteWhole(base + L".ansi", GetCommandLineA()) || !WriteWhole(base + L".tmp", record) ||
        !MoveFileExW((base + L".tmp").c_str(), (base + L".start").c_str(),
                     MOVEFILE_REPLACE_EXISTING)) {
        return 1;
    }

    const std::wstring hold = folder + L"\\hold";
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (GetFileAttributesW(hold.c_str()) != INVALID_FILE_ATTRIBUTES &&
           GetTickCount64() < deadline) {
        Sleep(10);
    }
    return 0;
}
