// A peer of the launcher in the start-up benchmark: a Qt Widgets window (one button, or the
// launcher's seventeen controls) that reads the server password through QtKeychain's
// ReadPasswordJob, waited for before its window shows. QtKeychain keeps the entry under its own
// attributes (on a desktop with the Secret Service: user, server and type, through libsecret),
// service "Quorbel Launcher" and key "server password".
//
//   qtkeychain-peer one-button|form

#include "bench/startup/PeerWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <qt6keychain/keychain.h>

int main(int argc, char* argv[]) {
    bool form = false;
    if (!PeerShape(argc, argv, form)) {
        std::fprintf(stderr, "usage: qtkeychain-peer one-button|form\n");
        return 2;
    }
    QApplication app(argc, argv);
    QWidget window;
    QLineEdit* passwordEdit = BuildPeerWindow(window, form);

    QKeychain::ReadPasswordJob job(kPasswordService);
    job.setAutoDelete(false);
    job.setKey(kPasswordKey);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit); // a keyring that never answers
    job.start();
    loop.exec();
    if (!finished || job.error() != QKeychain::NoError) {
        std::fprintf(stderr, "qtkeychain-peer: no password: %s\n", qPrintable(job.errorString()));
        return 1;
    }
    if (passwordEdit)
        passwordEdit->setText(job.textData());

    window.show();
    return app.exec();
}
