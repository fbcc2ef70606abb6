// StartProgram on Windows: CreateProcessA with the line exactly as built, shown normally, both
// handles closed at once. A refused start gives "Cannot start <program>: <the system's reason>",
// the reason naming the program where the system's text has a place for a name, and so does a
// line holding a NUL byte, which the system would cut short, and a line longer than the system
// takes.

#include "launch/StartProgram.h"

#include "launch/CommandLineSplit.h"
#include "launch/Exception.h"
#include "launch/windows/SystemMessage.h"

#include "launch/windows/WindowsApi.h"

#include <climits>

namespace {
// The most UTF-16 characters that a process's command line holds, its terminating NUL aside.
constexpr int kLongestCommandLine = 32766;

[[noreturn]] void ThrowCannotStart(const std::string& commandLine, DWORD error) {
    const std::vector<std::string> arguments = SplitCommandLine(commandLine);
    const std::string program = arguments.empty() ? commandLine : arguments.front();
    throw Exception("Cannot start " + program + ": " + SystemMessage(error, program));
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
    // The line goes to the system unchanged: the program splits it itself, as after WinExec.
    std::string line = commandLine; // CreateProcessA may write into its copy
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ThrowCannotStart(commandLine, GetLastError());
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}
