/*
 * Notes the active window and the focused control, runs the box and then restores both. The
 * QPointers turn null if their widget is deleted while the box runs, and the restoring skips it.
 */
#include "window/ErrorDisplay.h"

#include "launch/ErrorBoxText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

void ShowError(const std::string& message) {
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    {
        // Messages are the system's 8-bit text, which Qt reads as the locale's encoding.
        QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                        QString::fromLocal8Bit(ErrorBoxText(message)), QMessageBox::Ok, active);
        // Keeps a message that contains tags from being shown as rich text.
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
    if (active) {
        active->activateWindow();
    }
    if (focus) {
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}
