#include "window/controls/ComboBox.h"

#include "launch/ListCompletion.h"
#include "window/controls/ComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <limits>
#include <string>
#include <utility>
#include <vector>

// The edit field of a TComboBox: tells the combo box whether a change of the text was typed.
class ComboEdit : public QLineEdit {
public:
    explicit ComboEdit(TComboBox* combo) : QLineEdit(combo), combo_(combo) {
        setMaxLength(std::numeric_limits<int>::max());
        connect(this, &QLineEdit::textEdited, this, [this] {
            if (typing_)
                combo_->textTyped();
            else
                combo_->textEdited();
        });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        const bool commands = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        typing_ = !commands && !typed.isEmpty() && typed.at(0).isPrint();
        QLineEdit::keyPressEvent(event);
        typing_ = false;
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        typing_ = !event->commitString().isEmpty();
        QLineEdit::inputMethodEvent(event);
        typing_ = false;
    }

private:
    TComboBox* combo_;
    bool typing_ = false;
};

namespace {

// A completer of no rows, shared by the lists while their fields are set up, made once.
QCompleter* NoCompletion() {
    static QPointer<QCompleter> shared;
    if (!shared)
        shared = new QCompleter(QCoreApplication::instance());
    return shared;
}

// Rows of the dropped list at a fixed height.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(const TComboBox* combo, QObject* parent)
        : QStyledItemDelegate(parent), combo_(combo) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(combo_->ItemHeight());
        return size;
    }

private:
    const TComboBox* combo_;
};

} // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    // Made editable by its own edit field alone: setEditable(true) would build a plain one (and
    // its completer) only to have it replaced. The field holds a completer of no rows while it
    // becomes the list's, since QComboBox builds a completer of the rows for a field without one,
    // which this list does not use: it completes by itself (textTyped).
    auto* edit = new ComboEdit(this);
    edit->setCompleter(NoCompletion());
    setLineEdit(edit);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    setMaxVisibleItems(kDropDownRows);
    setFocusPolicy(Qt::StrongFocus);
    InstallComboBoxAccessible();
    // The dropped list is made when it first drops down (prepareList): nothing before then needs
    // its pop-up window.
    // Leaving the field keeps the selected row as it is, even when the text matches another.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
}

void TComboBox::SetItemIndex(int index) {
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void TComboBox::SetItemHeight(int height) {
    if (height == itemHeight_)
        return;
    itemHeight_ = height;
    if (listPrepared_ && view()->isVisible())
        view()->doItemsLayout();
    else
        rowsOutOfDate_ = true;
}

void TComboBox::prepareList() {
    if (std::exchange(listPrepared_, true))
        return;
    setItemDelegate(new RowDelegate(this, this));
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rowsOutOfDate_ = true; // laid out, if at all, without the rows' height
}

void TComboBox::showPopup() {
    prepareList();
    if (std::exchange(rowsOutOfDate_, false))
        view()->doItemsLayout();
    QComboBox::showPopup();
}

void TComboBox::SetColour(const QColor& colour) {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colour);
    colours.setColor(QPalette::Text, Qt::black);
    // The dropped list's pop-up window takes the combo box's colours over (Qt gives it window
    // propagation), also when it is made later.
    setPalette(colours);
}

void TComboBox::textTyped() {
    QLineEdit* edit = lineEdit();
    const QString prefix = edit->text().left(edit->cursorPosition());
    std::vector<std::string> rows;
    for (int i = 0; i < count(); ++i)
        rows.push_back(itemText(i).toStdString());
    const int row = CompletedRow(prefix.toStdString(), rows);
    if (row < 0) {
        textEdited();
        return;
    }
    setCurrentIndex(row);
    // Show the row's text, with the completed rest marked so that typing goes on over it.
    edit->setText(itemText(row));
    edit->setSelection(edit->text().size(), prefix.size() - edit->text().size());
}

void TComboBox::textEdited() {
    if (currentIndex() < 0)
        return;
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    setCurrentIndex(-1); // clears the field
    edit->setText(text);
    edit->setCursorPosition(cursor);
}

#include "moc_ComboBox.cpp"
