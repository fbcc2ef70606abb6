#include "app/FatalMessageExit.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {
QtMessageHandler previousHandler = nullptr;

void HandleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (previousHandler != nullptr) {
            previousHandler(type, context, message);
        } else {
            std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
        }
        return;
    }
    std::fprintf(stderr, "Quorbel: %s\n", qUtf8Printable(message));
    std::fflush(stderr);
    // At once: Qt may be half built here, so no destructor and no exit handler may run.
    std::_Exit(1);
}
} // namespace

void InstallFatalMessageExit() {
    const QtMessageHandler previous = qInstallMessageHandler(HandleMessage);
    if (previous != HandleMessage) {
        previousHandler = previous;
    }
}
