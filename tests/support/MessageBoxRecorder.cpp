/*
 * Every 10 ms a timer looks at the active modal widget; a visible message box not yet marked is
 * marked, copied into the list and then closed.
 */
#include "tests/support/MessageBoxRecorder.h"

#include <QAbstractButton>
#include <QApplication>

namespace {
constexpr const char* seenProperty = "messageBoxRecorderSeen";
}

MessageBoxRecorder::MessageBoxRecorder() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(10);
}

void MessageBoxRecorder::Look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box->property(seenProperty).toBool()) {
        return;
    }
    // The mark goes on before the box is closed, so that a later tick that still finds it does not
    // record it twice.
    box->setProperty(seenProperty, true);
    boxes_.push_back({box->text(), box->textFormat(), box->windowTitle(), box->icon(),
                      box->standardButtons(), box->windowModality(), box->parentWidget()});
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
    } else {
        box->done(0);
    }
}
