#include "window/controls/RadioGroup.h"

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
    qDeleteAll(buttons_);
    buttons_.clear();
    columns_ = std::max(columns, 1);
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        button->setAccessibleName(item);
        button->setAutoExclusive(true);
        connect(button, &QRadioButton::toggled, this, &TRadioGroup::updateTabStops);
        buttons_.append(button);
    }
    layOutButtons();
    updateTabStops();
}

void TRadioGroup::layOutButtons() {
    const int columnWidth = (width() - kRadioSideRoom) / columns_;
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setGeometry(kRadioInset + i * columnWidth, kRadioButtonTop, columnWidth,
                                 kRadioButtonHeight);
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
    index = std::clamp(index, -1, int(buttons_.size()) - 1);
    for (int i = 0; i < buttons_.size(); ++i) {
        // An exclusive button refuses to be unchecked, so the exclusion waits for the change.
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(i == index);
        buttons_[i]->setAutoExclusive(true);
    }
    updateTabStops();
}

void TRadioGroup::updateTabStops() {
    for (QRadioButton* button : buttons_)
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioGroup::paintEvent(QPaintEvent*) {
    // The etched frame: a dark outline with a light one a pixel right of and below it.
    QPainter painter(this);
    const QRect frame(0, kRadioFrameTop, width() - 2, height() - kRadioFrameTop - 2);
    painter.setPen(SystemColour(clBtnHighlight));
    painter.drawRect(frame.translated(1, 1));
    painter.setPen(SystemColour(clBtnShadow));
    painter.drawRect(frame);
}
