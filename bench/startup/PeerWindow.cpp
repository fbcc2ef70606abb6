/*
 * Builds the window of the benchmark's peers in the shape that the command line picks. For the
 * form, one pass over the design table makes a stock widget per entry and files it under its name,
 * so that later entries can be placed inside it. Each widget gets a Qt parent, which owns and
 * deletes it.
 */
#include "bench/startup/PeerWindow.h"

#include "launch/FormDesign.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <cstring>

namespace {
// The length is passed along because a string_view need not end in a null byte.
QString PeerText(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QWidget* StockControl(const ControlDesign& design, QWidget* parent) {
    switch (design.kind) {
    case ControlKind::Image: {
        auto* image = new QLabel(parent);
        image->setPixmap(QPixmap(QStringLiteral(":/background.jpg")));
        return image;
    }
    case ControlKind::TabSet: {
        auto* strip = new QTabBar(parent);
        for (const PageDesign& page : kPages)
            strip->addTab(PeerText(page.caption));
        return strip;
    }
    case ControlKind::Panel: {
        auto* panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        return panel;
    }
    case ControlKind::ComboBox: {
        auto* list = new QComboBox(parent);
        for (std::string_view item : design.items)
            list->addItem(PeerText(item));
        list->setCurrentIndex(design.itemIndex);
        return list;
    }
    case ControlKind::RadioGroup: {
        auto* group = new QGroupBox(parent);
        auto* grid = new QGridLayout(group);
        auto* buttons = new QButtonGroup(group);
        int row = 0;
        for (std::string_view item : design.items) {
            auto* button = new QRadioButton(PeerText(item), group);
            buttons->addButton(button, row);
            // Here row counts items, not grid rows: with 2 columns, item 3 lands in row 1, column
            // 1. The column count must not be zero.
            grid->addWidget(button, row / design.columns, row % design.columns);
            button->setChecked(row == design.itemIndex);
            ++row;
        }
        return group;
    }
    case ControlKind::Button:
        return new QPushButton(PeerText(design.text), parent);
    case ControlKind::StaticText:
        return new QLabel(PeerText(design.text), parent);
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(PeerText(design.text), parent);
        if (design.password)
            edit->setEchoMode(QLineEdit::Password);
        return edit;
    }
    }
    return new QWidget(parent);
}
} // namespace

QLineEdit* BuildPeerWindow(QWidget& window, bool form) {
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.resize(kFormWidth, kFormHeight);
    if (!form) {
        auto* button = new QPushButton(QStringLiteral("Start the game"), &window);
        button->setGeometry(132, 124, 90, 25);
        return nullptr;
    }
    QMap<QString, QWidget*> made;
    QLineEdit* password = nullptr;
    for (const ControlDesign& design : kFormControls) {
        // A parent has to stand before its children in the table: value() gives nullptr for a name
        // not made yet, and the control would become a separate top-level window.
        QWidget* parent = design.parent.empty() ? &window : made.value(PeerText(design.parent));
        QWidget* control = StockControl(design, parent);
        const FormRect& bounds = design.bounds;
        control->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
        control->setVisible(design.shown);
        made.insert(PeerText(design.name), control);
        // The cast relies on StockControl making a QLineEdit for the Edit kind. Were there several
        // password edits, the last would be returned.
        if (design.kind == ControlKind::Edit && design.password)
            password = static_cast<QLineEdit*>(control);
    }
    return password;
}

bool PeerShape(int argc, char* argv[], bool& form) {
    if (argc != 2)
        return false;
    // An unknown word leaves form false; with a wrong argument count it is not written.
    form = std::strcmp(argv[1], "form") == 0;
    return form || std::strcmp(argv[1], "one-button") == 0;
}
