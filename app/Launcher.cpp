// The program's entry: the application with its title and icon, the launcher window with the
// settings loaded into it, and the event loop.

#include "app/FatalMessageExit.h"
#include "app/SessionEnd.h"
#include "keyring/KeyringPasswordStore.h"
#include "window/Pictures.h"
#include "window/Unit1.h"

#include <QApplication>
#include <exception>
#include <iostream>
#include <memory>

int main(int argc, char* argv[]) {
    // Without a display, or when Qt cannot start, say why and end with 1.
    InstallFatalMessageExit();

    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quorbel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorbel.Launcher"));
    QApplication::setWindowIcon(LauncherIcon());

    // The end of the desktop session ends the program at once, with nothing saved.
    SessionEnd sessionEnd(application);

    // The keyring looks for the password while the window is built; FormCreate takes it.
    KeyringPasswordStore passwords;
    passwords.PrepareFetch();
    std::unique_ptr<TForm1> window;
    try {
        window = std::make_unique<TForm1>(passwords);
    } catch (const std::exception& error) {
        std::cerr << "Quorbel: the window cannot be built: " << error.what() << '\n';
        return 1;
    }
    Form1 = window.get();
    Form1->show();
    Form1->activateWindow();
    const int result = QApplication::exec();
    Form1 = nullptr;
    return result;
}
