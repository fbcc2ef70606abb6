#include "window/controls/Edit.h"

#include <QFocusEvent>
#include <QValidator>
#include <limits>

namespace {
// Every change of a line edit's text passes its validator, with the cursor at the end of what was
// put in: a paste, a drop, an input method's text, a text set by the program. The field holds one
// line, so what was put in is cut at its first line break, as a classic single-line edit cuts a
// pasted text.
class SingleLine : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        qsizetype lineBreak = 0;
        while (lineBreak < input.size() && input[lineBreak] != u'\r' && input[lineBreak] != u'\n')
            ++lineBreak;
        if (lineBreak < input.size()) {
            // The field held no line break before, so the break came with the text that ends at
            // the cursor.
            const qsizetype end = lineBreak < pos ? pos : input.size();
            input.remove(lineBreak, end - lineBreak);
            pos = static_cast<int>(lineBreak);
        }
        return Acceptable;
    }
};
} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    setFrame(true);
    setValidator(new SingleLine(this));
}

void TEdit::SetColour(const QColor& colour) {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colour);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break; // a click places the cursor; coming back to the window keeps the selection
    default:
        selectAll();
    }
}

#include "moc_Edit.cpp"
