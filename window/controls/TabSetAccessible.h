#pragma once

// What screen readers see of the tab strip: a list of page tabs, each named by its caption, the
// selected one marked selected, each with a press action that selects it as a click does.

#include <QAccessibleWidget>
#include <QHash>

class TTabSet;

class TabSetAccessible : public QAccessibleWidget {
public:
    explicit TabSetAccessible(TTabSet* strip);
    ~TabSetAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    TTabSet* strip() const;

    mutable QHash<int, QAccessible::Id> tabs_;
};

// Makes Qt's accessibility use TabSetAccessible for every TTabSet; once is enough.
void InstallTabSetAccessible();
