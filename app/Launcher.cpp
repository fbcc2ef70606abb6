// The program's entry: the application with its title and icon, the launcher window with the
// settings loaded into it, and the event loop.

#include "app/FatalMessageExit.h"
#include "app/SessionEnd.h"
#include "app/Startup.h"
#include "keyring/KeyringPasswordStore.h"
#include "window/Pictures.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Without a display, or when Qt cannot start, say why and end with 1.
    InstallFatalMessageExit();
    // The keyring's first try at the session bus runs while Qt starts.
    KeyringPasswordStore::ConnectAhead();

    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quorbel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorbel.Launcher"));
    QApplication::setWindowIcon(LauncherIcon());

    // The end of the desktop session ends the program at once, with nothing saved.
    SessionEnd sessionEnd(application);

    // The keyring looks for the password while the window is built; FormCreate takes it.
    KeyringPasswordStore passwords;
    passwords.PrepareFetch();
    return RunLauncher(sessionEnd, passwords);
}
