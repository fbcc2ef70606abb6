// A peer of the launcher in the start-up benchmark: the launcher's seventeen controls from stock
// Qt widgets, without a keyring: what the window alone costs.

#include "bench/startup/PeerWindow.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    BuildPeerWindow(window, true);
    window.show();
    return app.exec();
}
