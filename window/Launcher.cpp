// The program's entry: the application with its title and icon, and the launcher window.

#include "Resources.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quorbel"));

    QApplication::setWindowIcon(LauncherIcon());
    Form1 = new TForm1;
    Form1->show();
    Form1->activateWindow();
    const int result = QApplication::exec();
    delete Form1;
    Form1 = nullptr;
    return result;
}
