/*
 * Paints a panel from the shapes PanelBevel works out for its current size, and drops the focus
 * from a contained control before hiding.
 */
#include "window/controls/Panel.h"

#include "launch/BevelDesign.h"
#include "window/controls/GroupAccessible.h"
#include "window/controls/SystemColours.h"

#include <QApplication>
#include <QPainter>

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer erases the background before painting, so the shapes drawn in paintEvent have
    // to cover the whole panel.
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
        // This must come before the base call, since Qt moves the focus of a widget being hidden
        // on to another one.
        if (focused && isAncestorOf(focused))
            focused->clearFocus();
    }
    QWidget::setVisible(visible);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const ShapeFill& shape : PanelBevel(width(), height()))
        FillShape(painter, shape);
}

#include "moc_Panel.cpp"
