/*
 * Sets up a label whose caption starts at the very top left on the button face colour. Plain
 * format shows markup characters in the caption as they are.
 */
#include "window/controls/StaticText.h"

#include "window/controls/SystemColours.h"

TStaticText::TStaticText(const QString& caption, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(caption);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setWordWrap(false);
    setFocusPolicy(Qt::NoFocus);
    // Without this a child widget does not paint its Window colour.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SystemColour(clBtnFace));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
}

#include "moc_StaticText.cpp"
