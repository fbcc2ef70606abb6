#include "window/controls/TabSet.h"

#include "launch/PageKeys.h"
#include "window/controls/SystemColours.h"
#include "window/controls/TabSetAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TTabSet::TTabSet(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallTabSetAccessible();
    // The keys reach the focused control, never the strip: they are caught on their way there,
    // before any control can use them.
    qApp->installEventFilter(this);
}

bool TTabSet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || tabs_.isEmpty())
        return false;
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
    const int step = PageStep(key, held.testFlag(Qt::ControlModifier), shift,
                              held.testAnyFlags(Qt::AltModifier | Qt::MetaModifier));
    if (step == 0)
        return false;
    SetTabIndex(SteppedPage(tabIndex_, step, static_cast<int>(tabs_.size())));
    return true;
}

void TTabSet::SetTabs(const QStringList& tabs) {
    tabs_ = tabs;
    if (tabIndex_ >= tabs_.size())
        tabIndex_ = -1;
    update();
}

void TTabSet::SetTabIndex(int index) {
    if (index < -1 || index >= tabs_.size() || index == tabIndex_)
        return;
    bool allowChange = true;
    emit changing(index, allowChange);
    if (!allowChange)
        return;
    tabIndex_ = index;
    update();
    if (index >= 0) {
        QAccessibleEvent selected(this, QAccessible::Selection);
        selected.setChild(index);
        QAccessible::updateAccessibility(&selected);
    }
}

int TTabSet::TabHeight() const {
    return fontMetrics().height() + 4;
}

QPair<int, int> TTabSet::tabSpan(int index) const {
    int left = kFirstTabLeft;
    for (int i = 0; i < index; ++i)
        left += fontMetrics().horizontalAdvance(tabs_[i]) + kEdgeWidth;
    return {left, left + fontMetrics().horizontalAdvance(tabs_[index])};
}

int TTabSet::tabAt(const QPoint& point) const {
    if (point.y() < 0 || point.y() >= kHitRows)
        return -1;
    const int widening = point.y() < kNarrowHitRows ? 3 : 4;
    for (int i = 0; i < tabs_.size(); ++i) {
        const auto [left, right] = tabSpan(i);
        if (point.x() >= left - widening && point.x() < right + widening)
            return i;
    }
    return -1;
}

void TTabSet::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int tab = tabAt(event->position().toPoint());
    if (tab >= 0)
        SetTabIndex(tab);
}

void TTabSet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();

    // The surface inside a one-pixel outline; row 1 belongs to the outline's colour and row 2
    // is the dark line that the tabs hang from.
    painter.fillRect(rect(), SystemColour(clBtnFace));
    painter.fillRect(1, kTabTop + 1, w - 2, h - kTabTop - 2, SystemColour(clBtnHighlight));
    painter.fillRect(0, kTabTop, w, 1, SystemColour(clWindowFrame));

    const int bottom = kTabTop + TabHeight() - 1; // last row of the tab row
    const QColor frame = SystemColour(clWindowFrame);
    for (int i = 0; i < tabs_.size(); ++i) {
        const auto [left, right] = tabSpan(i);
        if (i == tabIndex_) {
            // Open at the top: the fill covers the dark line between the tab's side lines.
            const int l = left - 4;
            const int r = right + 3;
            painter.fillRect(l + 1, kTabTop, r - l - 1, bottom - kTabTop, SystemColour(clBtnFace));
            painter.fillRect(l + 1, kTabTop, 1, bottom - kTabTop, SystemColour(clBtnHighlight));
            painter.fillRect(l, kTabTop, 1, bottom - kTabTop + 1, frame);
            painter.fillRect(r, kTabTop, 1, bottom - kTabTop + 1, frame);
            painter.fillRect(l, bottom, r - l + 1, 1, frame);
        } else if (i + 1 != tabIndex_) {
            painter.fillRect(right + 4, kTabTop + 3, 1, bottom - kTabTop - 5,
                             SystemColour(clBtnShadow));
        }
        painter.setPen(SystemColour(clWindowText));
        painter.drawText(QRect(left + 1, 4, right - left, fontMetrics().height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, tabs_[i]);
    }
}
