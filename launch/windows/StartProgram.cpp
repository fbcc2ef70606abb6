// StartProgram on Windows: CreateProcessW with the program of the line resolved against the current
// folder and the line exactly as built, shown normally, both handles closed at once. A refused
// start gives "Cannot start <program>: <the system's reason>", the reason naming the program where
// the system's text has a place for a name, and so does a line holding a NUL byte, which the
// system would cut short, and a line longer than the system takes.

#include "launch/StartProgram.h"

#include "launch/CommandLineSplit.h"
#include "launch/Exception.h"
#include "launch/windows/CodePageText.h"
#include "launch/windows/SystemMessage.h"
#include "launch/windows/WidePath.h"

#include "launch/windows/WindowsApi.h"

#include <climits>

namespace {
// The most UTF-16 characters that a process's command line holds, its terminating NUL aside.
constexpr int kLongestCommandLine = 32766;

// The program's path: the line's first argument, as the program's runtime reads it.
std::string ProgramOf(const std::string& commandLine) {
    const std::vector<std::string> arguments = SplitCommandLine(commandLine, IsSystemLeadByte);
    return arguments.empty() ? commandLine : arguments.front();
}

[[noreturn]] void ThrowCannotStart(const std::string& commandLine, DWORD error) {
    const std::string program = ProgramOf(commandLine);
    throw Exception("Cannot start " + program + ": " + SystemMessage(error, program));
}

// The full path of the program `program` (ANSI bytes) names, a relative one taken from the current
// folder: Windows' own search for a relative program would look in the launcher's folder first,
// and start another folder's game.
std::wstring ProgramPath(const std::string& program) {
    const std::wstring wide = TextOfBytes(program, CP_ACP);
    const std::wstring full = FullPath(wide);
    return full.empty() ? wide : full;
}
} // namespace

void StartProgram(const std::string& commandLine) {
    // The system ends the line at its first NUL byte, so the program would get another text than
    // the one the player sees, and lose the switches after it: such a start is refused instead.
    if (commandLine.find('\0') != std::string::npos) {
        ThrowCannotStart(commandLine, ERROR_INVALID_PARAMETER);
    }
    // Windows refuses a longer line (206, "The filename or extension is too long"); Wine would cut
    // it short instead, and the server would get a part of its name and lose the switches after it.
    if (commandLine.size() > INT_MAX ||
        MultiByteToWideChar(CP_ACP, 0, commandLine.data(), static_cast<int>(commandLine.size()),
                            nullptr, 0) > kLongestCommandLine) {
        ThrowCannotStart(commandLine, ERROR_FILENAME_EXCED_RANGE);
    }
    // The line goes to the system unchanged: the program splits it itself, as after WinExec. It
    // is given in UTF-16, turned from the ANSI code page as CreateProcessA turns it, so that the
    // program's GetCommandLineA gives the line's bytes; the program's path is given apart, also
    // where its folder's name lies outside the code page.
    const std::wstring program = ProgramPath(ProgramOf(commandLine));
    std::wstring line = TextOfBytes(commandLine, CP_ACP); // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr,
                        FALSE, 0, nullptr, nullptr, &startup, &process)) {
        const DWORD error = GetLastError();
        // A missing bin folder is a missing program, as Windows' search for it said before.
        ThrowCannotStart(commandLine,
                         error == ERROR_PATH_NOT_FOUND ? DWORD{ERROR_FILE_NOT_FOUND} : error);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}
