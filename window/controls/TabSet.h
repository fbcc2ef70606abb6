#pragma once

#include "launch/TabStripDesign.h"

#include <QStringList>
#include <QWidget>

// A strip of text tabs hanging down from a dark line at its top edge, in the modern flat look
// of classic desktop tab sets. The left mouse button on a tab selects it; the strip never takes
// the keyboard focus, but while its window is active the page keys of a tabbed dialog
// (Ctrl+Tab and Ctrl+PageDown the next tab, Ctrl+Shift+Tab and Ctrl+PageUp the
// previous one, round the tabs; launch/PageSwitch.h) select a tab from any control. The strip is
// drawn and pressed as launch/TabStripDesign.h describes it. Before the selection moves,
// changing(NewTab, AllowChange) is emitted while TabIndex() still reports the old tab; a receiver
// refuses the change by clearing AllowChange. Screen readers see a list of page tabs
// (TabSetAccessible).
class TTabSet : public QWidget {
    Q_OBJECT
public:
    explicit TTabSet(QWidget* parent = nullptr);

    QStringList Tabs() const { return tabs_; }
    void SetTabs(const QStringList& tabs);

    // The selected tab, -1 for none.
    int TabIndex() const { return tabIndex_; }
    // Selects a tab through the change event; selecting the selected tab does nothing.
    void SetTabIndex(int index);

    // The strip's tabs laid out in its font.
    TabStripDesign Design() const;

    // Height of the tab row: the text height of the strip's font plus 4.
    int TabHeight() const { return Design().TabHeight(); }
    // Columns taken by tab i's label: from its first column up to, not including, the second.
    QPair<int, int> tabSpan(int index) const;
    // The tab that a press at the point (in the strip) selects, or -1.
    int tabAt(const QPoint& point) const { return Design().TabAt(point.x(), point.y()); }

signals:
    void changing(int NewTab, bool& AllowChange);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList tabs_;
    int tabIndex_ = -1;
};
