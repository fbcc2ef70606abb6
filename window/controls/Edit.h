#pragma once

#include <QLineEdit>

// A single-line text field with a sunken border and no length limit. When it receives the focus
// other than by the mouse (the Tab key, a shortcut, the program) it selects its whole text. It
// never holds a line break: text put in by any way (a paste, a drop, an input method, setText) is
// kept up to its first CR or LF.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    // The colour of the field; the text is painted in the font's colour.
    void SetColour(const QColor& colour);

protected:
    void focusInEvent(QFocusEvent* event) override;
};
