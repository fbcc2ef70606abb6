// The program's entry: the application with its title and icon, the launcher window with the
// settings loaded into it, and the event loop.

#include "app/CommandLine.h"
#include "app/FatalMessageExit.h"
#include "app/SessionEnd.h"
#include "app/Startup.h"
#include "keyring/KeyringPasswordStore.h"
#include "window/FontConfigAhead.h"
#include "window/Pictures.h"

#include <QApplication>
#include <optional>

int main(int argc, char* argv[]) {
    // --help, --version, a wrong command line and a game folder that cannot be entered end the
    // program here, before anything needs a display; a game folder is entered now.
    if (const std::optional<int> exitCode = TakeCommandLine(argc, argv)) {
        return *exitCode;
    }
    // Without a display, or when Qt cannot start, say why and end with 1.
    InstallFatalMessageExit();
    // The loading of the font configuration (the longest), the keyring's first try at the
    // session bus and the decoding of the window's background run while Qt starts.
    LoadFontConfigAhead();
    KeyringPasswordStore::ConnectAhead();
    DecodeBackgroundAhead();

    // Qt is given none of the command line: the game folder is no option of Qt's.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quorbel"));
    // The window's class (WM_CLASS), which the desktop entry's StartupWMClass names, whatever
    // name the program was started by.
    QApplication::setApplicationName(QStringLiteral("quorbel-launcher"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorbel.Launcher"));
    QApplication::setWindowIcon(LauncherIcon());

    // The end of the desktop session ends the program at once, with nothing saved.
    SessionEnd sessionEnd(application);

    // The keyring looks for the password while the window is built; FormCreate takes it.
    KeyringPasswordStore passwords;
    passwords.PrepareFetch();
    return RunLauncher(sessionEnd, passwords);
}
