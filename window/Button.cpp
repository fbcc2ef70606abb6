/*
 * A push button that is drawn as the default button while it has the focus, and that Enter presses
 * too. The focus events ask for a repaint because the look depends on hasFocus().
 */
#include "Button.h"

#include <QKeyEvent>
#include <QStyleOptionButton>

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TButton::initStyleOption(QStyleOptionButton* option) const {
    QPushButton::initStyleOption(option);
    if (hasFocus())
        option->features |= QStyleOptionButton::DefaultButton;
}

void TButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const auto held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        // With one of these held, the key is passed on to the parent. The keypad modifier is not
        // among them, so the keypad's Enter still clicks.
        if (event->modifiers() & held) {
            event->ignore();
            return;
        }
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    update();
}

void TButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    update();
}
