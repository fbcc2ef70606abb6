/*
 * Turns the process's command line into an exit code or a go-ahead for the window. The text goes
 * from UTF-16 to UTF-8 for splitting and parsing, and back to UTF-16 for the Windows calls that
 * take it. The parsed request picks a box and its exit code; a run request alone goes on to the
 * folder change, where a failure also ends in a box.
 */
#include "win32/CommandLine.h"

#include "launch/CommandLineSplit.h"
#include "launch/ErrorBoxText.h"
#include "launch/LauncherArguments.h"
#include "launch/windows/SystemMessage.h"
#include "launch/windows/WindowsApi.h"

#include <string>
#include <vector>

namespace {
constexpr int kWrongCommandLine = 2;

std::wstring Wide(const std::string& text, UINT codePage) {
    // A source length of 0 makes MultiByteToWideChar fail, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    // Without an output buffer the call just measures. The explicit source length leaves out the
    // terminator: the two UTF-8 bytes of "é" give a length of 1.
    const int length =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}

// A box captioned "Quorbel" with a UTF-8 text; returns the exit code.
int Box(const std::string& text, UINT icon, int exitCode) {
    MessageBoxW(nullptr, Wide(text, CP_UTF8).c_str(), L"Quorbel", MB_OK | icon | MB_TASKMODAL);
    return exitCode;
}
} // namespace

std::optional<int> TakeCommandLine() {
    std::vector<std::string> words = SplitCommandLine(Utf8(GetCommandLineW()));
    // The first word is the program's own name, not an argument; erasing from an empty vector
    // would be undefined.
    if (!words.empty()) {
        words.erase(words.begin());
    }
    const LauncherArguments arguments = ReadLauncherArguments(words);
    const std::string program = "quorbel-launcher.exe";
    switch (arguments.request) {
    case LauncherArguments::Request::Help:
        return Box(LauncherUsage(program), MB_ICONINFORMATION, 0);
    case LauncherArguments::Request::Version:
        return Box(LauncherVersion(), MB_ICONINFORMATION, 0);
    case LauncherArguments::Request::Wrong:
        return Box(arguments.problem + "\n\n" + LauncherUsage(program), MB_ICONERROR,
                   kWrongCommandLine);
    case LauncherArguments::Request::Run:
        break;
    }
    if (arguments.gameFolder) {
        const std::wstring folder = Wide(*arguments.gameFolder, CP_UTF8);
        if (folder.empty() || !SetCurrentDirectoryW(folder.c_str())) {
            // An empty folder never reaches SetCurrentDirectoryW, so its error is set by hand.
            // GetLastError comes before any call that could overwrite the code.
            const DWORD error = folder.empty() ? ERROR_PATH_NOT_FOUND : GetLastError();
            const std::string reason = Utf8(Wide(SystemMessage(error), CP_ACP));
            return Box(ErrorBoxText(GameFolderError(*arguments.gameFolder, reason)), MB_ICONERROR,
                       kWrongCommandLine);
        }
    }
    return std::nullopt;
}
