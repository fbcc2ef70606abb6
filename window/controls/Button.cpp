/*
 * Ties a push button's default look and its Enter key to the keyboard focus. A focus change asks
 * for a repaint, initStyleOption then requests the default look from the style, and paintEvent
 * draws the frame over the result.
 */
#include "window/controls/Button.h"

#include "window/controls/SystemColours.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TButton::initStyleOption(QStyleOptionButton* option) const {
    QPushButton::initStyleOption(option);
    // The default button's dark frame goes around a bevel one pixel smaller.
    if (hasFocus())
        option->features |=
            QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton;
}

void TButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const auto held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        // The keypad modifier is not among these, so the keypad's Enter presses too. An ignored
        // event goes on to the parent widget.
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

void TButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (hasFocus()) {
        // The style leaves the frame's last column and row out; the frame takes the whole edge.
        QPainter painter(this);
        painter.setPen(SystemColour(clWindowFrame));
        // A one-pixel outline covers one pixel more than the rectangle's size each way: a 75 by 25
        // button needs 74 by 24 to keep its right and bottom edges in view.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

#include "moc_Button.cpp"
