/*
 * Builds a row of radio buttons and keeps their places and tab stops in step with the group.
 * SetItems creates the buttons, a resize places them again, and each toggled signal runs
 * updateTabStops. The checked item is not stored: ItemIndex reads it from the buttons.
 */
#include "window/controls/RadioGroup.h"

#include "launch/BevelDesign.h"
#include "launch/RadioGroupDesign.h"
#include "window/controls/GroupAccessible.h"
#include "window/controls/SystemColours.h"

#include <QPainter>
#include <QRadioButton>
#include <algorithm>

TRadioGroup::TRadioGroup(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    InstallGroupAccessible();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SystemColour(clBtnFace));
    setPalette(colours);
}

void TRadioGroup::SetItems(const QStringList& items, int columns) {
    // The old buttons go, and the checked item with them: after SetItems the index is -1 until one
    // is chosen.
    qDeleteAll(buttons_);
    buttons_.clear();
    // Keeps a column count of zero or less out of the layout.
    columns_ = std::max(columns, 1);
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        button->setAccessibleName(item);
        // Exclusion works among buttons with the same parent, so each group keeps its own choice.
        button->setAutoExclusive(true);
        connect(button, &QRadioButton::toggled, this, &TRadioGroup::updateTabStops);
        buttons_.append(button);
    }
    layOutButtons();
    updateTabStops();
}

void TRadioGroup::layOutButtons() {
    for (int i = 0; i < buttons_.size(); ++i) {
        const ShapeRect place = RadioButtonBounds(i, columns_, width(), Scale());
        buttons_[i]->setGeometry(place.left, place.top, place.width, place.height);
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutButtons();
}

QStringList TRadioGroup::Items() const {
    QStringList items;
    for (const QRadioButton* button : buttons_)
        items.append(button->text());
    return items;
}

int TRadioGroup::ItemIndex() const {
    for (int i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->isChecked())
            return i;
    }
    return -1;
}

void TRadioGroup::SetItemIndex(int index) {
    // With three items 5 becomes 2 and -7 becomes -1; with no items both bounds are -1.
    index = std::clamp(index, -1, int(buttons_.size()) - 1);
    // Going from button 2 to button 0 leaves both checked until the loop reaches 2, so the index
    // is settled only after it.
    for (int i = 0; i < buttons_.size(); ++i) {
        // An exclusive button refuses to be unchecked, so the exclusion waits for the change.
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(i == index);
        buttons_[i]->setAutoExclusive(true);
    }
    updateTabStops();
}

void TRadioGroup::updateTabStops() {
    // ClickFocus leaves a button open to the mouse but out of the Tab order, so Tab stops at the
    // checked one alone.
    for (QRadioButton* button : buttons_)
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const ShapeFill& shape : RadioGroupFrame(width(), height(), kRadioFrameTop))
        FillShape(painter, shape);
}

#include "moc_RadioGroup.cpp"
