/*
 * Keeps the captions and the selected index, and turns mouse presses and page keys into selection
 * changes. Both routes end in SetTabIndex, which asks the receivers of changing before it stores
 * the index, repaints and tells assistive tools. Geometry is not stored: painting and hit testing
 * each ask Design() for a fresh layout, so they agree on where a tab lies.
 */
#include "window/controls/TabSet.h"

#include "launch/PageSwitch.h"
#include "window/controls/SystemColours.h"
#include "window/controls/TabSetAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <utility>
#include <vector>

TTabSet::TTabSet(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the strip
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallTabSetAccessible();
    // The keys reach the focused control, never the strip: they are caught on their way there,
    // before any control can use them.
    qApp->installEventFilter(this);
}

bool TTabSet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || tabs_.isEmpty())
        return false;
    // An application-wide filter also sees the key on its way through the window's QWindow object.
    // The cast drops that pass, so a press is handled at the widget.
    auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr || target->window() != window() || !isVisible() || !isEnabled())
        return false;
    const auto* press = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers held = press->modifiers();
    PageKey key;
    bool shift = held.testFlag(Qt::ShiftModifier);
    switch (press->key()) {
    case Qt::Key_Tab:
        key = PageKey::Tab;
        break;
    case Qt::Key_Backtab: // Shift+Tab, as Qt reports it
        key = PageKey::Tab;
        shift = true;
        break;
    case Qt::Key_PageDown:
        key = PageKey::PageDown;
        break;
    case Qt::Key_PageUp:
        key = PageKey::PageUp;
        break;
    default:
        return false;
    }
    // The Meta key counts as Alt: held, the key changes no page.
    const int tab = TabOfPageKey(key, held.testFlag(Qt::ControlModifier), shift,
                                 held.testAnyFlags(Qt::AltModifier | Qt::MetaModifier), tabIndex_,
                                 static_cast<int>(tabs_.size()));
    if (tab < 0)
        return false;
    SetTabIndex(tab);
    // The key is consumed even when a receiver refused the change or the tab was already selected.
    return true;
}

void TTabSet::SetTabs(const QStringList& tabs) {
    tabs_ = tabs;
    // The selection is kept by position, not by caption. With index 3, four new tabs leave it at
    // 3, while three reset it to -1, without emitting changing.
    if (tabIndex_ >= tabs_.size())
        tabIndex_ = -1;
    update();
}

void TTabSet::SetTabIndex(int index) {
    if (index < -1 || index >= tabs_.size() || index == tabIndex_)
        return;
    bool allowChange = true;
    // Receivers write their answer into this local variable, so they must be connected directly;
    // the value is read as soon as emit returns.
    emit changing(index, allowChange);
    if (!allowChange)
        return;
    tabIndex_ = index;
    update();
    if (index >= 0) {
        QAccessibleEvent selected(this, QAccessible::Selection);
        // The child number is the tab's index, the same numbering that TabSetAccessible::child
        // uses.
        selected.setChild(index);
        QAccessible::updateAccessibility(&selected);
    }
}

TabStripDesign TTabSet::Design() const {
    std::vector<int> widths;
    for (const QString& tab : tabs_)
        widths.push_back(fontMetrics().horizontalAdvance(tab));
    return TabStripDesign(Scale(), fontMetrics().height(), std::move(widths));
}

QPair<int, int> TTabSet::tabSpan(int index) const {
    const auto [left, right] = Design().TabSpan(index);
    return {left, right};
}

void TTabSet::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int tab = tabAt(event->position().toPoint());
    // Without this check a press beside the tabs would pass -1 on and clear the selection.
    if (tab >= 0)
        SetTabIndex(tab);
}

void TTabSet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TabStripDesign design = Design();
    for (const ShapeFill& shape : design.Fills(width(), height()))
        FillShape(painter, shape);
    painter.setPen(SystemColour(clWindowText));
    // Each tab is painted over the strip's fills, and its label last, so that no fill of its own
    // covers the text.
    for (int i = 0; i < tabs_.size(); ++i) {
        for (const ShapeFill& shape : design.TabFills(i, tabIndex_))
            FillShape(painter, shape);
        const ShapeRect label = design.LabelBounds(i);
        painter.drawText(QRect(label.left, label.top, label.width, label.height),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, tabs_[i]);
    }
}

#include "moc_TabSet.cpp"
