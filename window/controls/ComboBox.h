#pragma once

#include <QComboBox>

// An editable drop-down list. Its edit field accepts any text; typing completes the text before
// the cursor to the first row that begins with it, selects that row and marks the completed rest
// (launch/ListCompletion.h). Any other change of the text by the player (Backspace, Delete,
// pasting, typing that completes nothing) leaves no row selected (-1) while the text stays as
// it is. The list drops down below the field with at most 8 rows in view. Screen readers see a
// combo box named by its accessible name, its text as its value (ComboBoxAccessible).
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kDropDownRows = 8;

    explicit TComboBox(QWidget* parent = nullptr);

    // The selected row, -1 for none.
    int ItemIndex() const { return currentIndex(); }
    // Selects a row and shows its text; -1 (or a row that does not exist) selects none and
    // leaves the text empty.
    void SetItemIndex(int index);

    // Height of a row in the dropped-down list. A list on screen lays its rows out again at
    // once, a hidden one when it next drops down.
    void SetItemHeight(int height);
    int ItemHeight() const { return itemHeight_; }

    void showPopup() override;

    // The colour of the edit field and the dropped list; the text is painted in the font's colour.
    void SetColour(const QColor& colour);

private:
    friend class ComboEdit;
    void textTyped();  // the player typed text at the cursor
    void textEdited(); // the player changed the text in some other way

    // Gives the dropped list its rows' height and scroll bar, once, before it first shows.
    void prepareList();

    int itemHeight_ = 13;
    bool listPrepared_ = false;
    bool rowsOutOfDate_ = false; // laid out for another height while the list was hidden
};
