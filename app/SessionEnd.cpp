/*
 * Turns a Quit event sent to the application into a plain exit of the running loop.
 */
#include "app/SessionEnd.h"

#include <QEvent>
#include <QGuiApplication>

SessionEnd::SessionEnd(QGuiApplication& application) : QObject(&application) {
    application.setQuitOnLastWindowClosed(false);
    application.installEventFilter(this);
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        // Set first, so the action called below already finds ended() true.
        ended_ = true;
        QCoreApplication::exit(0);
        if (onEnd_)
            onEnd_();
        return true;
    }
    return false;
}
