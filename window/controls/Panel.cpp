#include "window/controls/Panel.h"

#include "window/controls/GroupAccessible.h"
#include "window/controls/SystemColours.h"

#include <QApplication>
#include <QPainter>

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallGroupAccessible();
    // What lies on the panel without a colour of its own shows the panel's colour.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SystemColour(clBtnFace));
    setPalette(colours);
}

void TPanel::setVisible(bool visible) {
    if (!visible) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && isAncestorOf(focused))
            focused->clearFocus();
    }
    QWidget::setVisible(visible);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), SystemColour(clBtnFace));
    painter.fillRect(0, 0, w, 1, SystemColour(clBtnHighlight));
    painter.fillRect(0, 0, 1, h, SystemColour(clBtnHighlight));
    painter.fillRect(0, h - 1, w, 1, SystemColour(clBtnShadow));
    painter.fillRect(w - 1, 0, 1, h, SystemColour(clBtnShadow));
}
