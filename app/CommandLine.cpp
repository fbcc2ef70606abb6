#include "app/CommandLine.h"

#include "app/EnvironmentVariable.h"
#include "launch/LauncherArguments.h"
#include "window/ErrorDisplay.h"
#include "window/controls/SystemColours.h"

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kWrongCommandLine = 2;

// While the box is tried the reason has been told already: Qt's own messages are left out, and a
// display that cannot be reached after all ends the program at once with the same exit code.
void EndOnFatalMessage(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtFatalMsg) {
        std::_Exit(kWrongCommandLine);
    }
}

void ShowInBox(const std::string& message) {
    qInstallMessageHandler(EndOnFatalMessage);
    static int argc = 1;
    static char name[] = "quorbel-launcher";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        application = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setApplicationDisplayName(QStringLiteral("Quorbel"));
    UseClassicLook();
    ShowError(message);
}

int CannotEnter(const std::string& folder, int error) {
    const std::string message = GameFolderError(folder, std::strerror(error));
    std::fprintf(stderr, "Quorbel: %s\n", message.c_str());
    std::fflush(stderr);
    if (::isatty(STDERR_FILENO) == 0 && (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"))) {
        ShowInBox(message);
    }
    return kWrongCommandLine;
}

// Writes the answer to standard output: 0 once it is written there, 1 when it could not be (a
// full disk, a closed pipe).
int Answer(const std::string& text) {
    const bool written = std::fputs(text.c_str(), stdout) >= 0;
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

// What a shell started in the folder would pass on: its absolute name.
void SetPwd() {
    std::error_code error;
    const std::string name = std::filesystem::current_path(error).string();
    if (name.empty()) {
        ::unsetenv("PWD");
    } else {
        ::setenv("PWD", name.c_str(), 1);
    }
}
} // namespace

std::optional<int> TakeCommandLine(int argc, char* argv[]) {
    const LauncherArguments arguments =
        ReadLauncherArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (arguments.request) {
    case LauncherArguments::Request::Help:
        return Answer(LauncherUsage("quorbel-launcher"));
    case LauncherArguments::Request::Version:
        return Answer(LauncherVersion() + "\n");
    case LauncherArguments::Request::Wrong:
        std::fprintf(stderr, "Quorbel: %s\n%s", arguments.problem.c_str(),
                     LauncherUsage("quorbel-launcher").c_str());
        return kWrongCommandLine;
    case LauncherArguments::Request::Run:
        break;
    }
    if (arguments.gameFolder) {
        if (::chdir(arguments.gameFolder->c_str()) != 0) {
            return CannotEnter(*arguments.gameFolder, errno);
        }
        SetPwd();
    }
    return std::nullopt;
}
