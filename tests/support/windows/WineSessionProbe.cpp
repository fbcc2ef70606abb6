// Waits for what Wine does on its own, beside the program under test, for the end-to-end cases:
//
//   quorbel-session-probe desktop     starts the desktop process (explorer.exe /desktop) and
//                                     waits until it is ready, at most the given seconds (60)
//   quorbel-session-probe clipboard   prints the text on the Windows clipboard (CF_UNICODETEXT)
//                                     as UTF-8, byte for byte, as a program that pastes it gets it
//
// The first program of a Wine session that makes a window starts the desktop process itself and
// gives it ten seconds; on a loaded machine it may take longer, and then that program gets no
// window at all, nor does any later one (Wine: "The explorer process failed to start."). Started
// here first, the desktop process has the time it needs.
//
// Wine's clipboard takes an X program's text a moment after the X selection changed hands, in the
// desktop process: a paste right after may get the text before.
//
// Exits with 0, or 1 when the desktop process did not start or get ready in time, or the clipboard
// cannot be opened.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
int StartDesktop(DWORD seconds) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return 1;
    }
    const std::wstring program = std::wstring(folder) + L"\\explorer.exe";
    std::wstring line = program + L" /desktop";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                        nullptr, folder, &startup, &process)) {
        std::printf("error %lu\n", GetLastError());
        return 1;
    }
    // The desktop process is ready once it waits for its messages, as Wine's own start of it
    // waits for.
    const DWORD waited = WaitForInputIdle(process.hProcess, seconds * 1000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (waited != 0) {
        std::printf("the desktop process is not ready (%lu)\n", waited);
        return 1;
    }
    return 0;
}

int PrintClipboard() {
    if (!OpenClipboard(nullptr)) {
        return 1;
    }
    std::string bytes;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const int size =
                WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
            if (size > 1) {
                bytes.resize(static_cast<std::size_t>(size));
                WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
                bytes.pop_back(); // the terminating NUL
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "desktop") == 0) {
        return StartDesktop(argc == 3 ? static_cast<DWORD>(std::atoi(argv[2])) : 60);
    }
    if (argc == 2 && std::strcmp(argv[1], "clipboard") == 0) {
        return PrintClipboard();
    }
    std::fprintf(stderr, "usage: quorbel-session-probe desktop [SECONDS] | clipboard\n");
    return 2;
}
