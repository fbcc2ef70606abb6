#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QRadioButton;

// A group of mutually exclusive radio buttons inside an etched frame without caption, laid out
// side by side in columns. The group takes no focus; the Tab key reaches its checked button,
// and passes over the group while none is checked. Screen readers see a grouping of radio
// buttons (GroupAccessible).
class TRadioGroup : public QWidget {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    // Makes one radio button per item, in `columns` columns of one row; the columns share the
    // group's width, whenever it is set.
    void SetItems(const QStringList& items, int columns);
    QStringList Items() const;
    const QList<QRadioButton*>& Buttons() const { return buttons_; }

    // The checked item, -1 for none. Values beyond the items are brought into range.
    int ItemIndex() const;
    void SetItemIndex(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutButtons();
    void updateTabStops();

    QList<QRadioButton*> buttons_;
    int columns_ = 1;
};
