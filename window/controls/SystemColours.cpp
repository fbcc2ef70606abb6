/*
 * Builds one palette from the "Windows" style and answers colour questions from it. A named colour
 * or a shape's colour is mapped to a palette role and read from the active group, so painting code
 * and Qt's own widgets share the same values once UseClassicLook has run.
 */
#include "window/controls/SystemColours.h"

#include "launch/Exception.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <memory>

namespace {

const char* const kClassicStyle = "Windows";

QPalette MakeClassicPalette() {
    std::unique_ptr<QStyle> style(QStyleFactory::create(kClassicStyle));
    if (!style)
        throw Exception("The classic window style is missing");
    QPalette palette = style->standardPalette();
    // The standard palette paints the outer dark edge and the text in the same black; the dark
    // shadow of the classic scheme keeps window frames apart from text.
    palette.setColor(QPalette::Shadow, QColor(0x40, 0x40, 0x40));
    // Every role set by hand, so that none falls back to the desktop's colours.
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        // Writing a brush back unchanged still matters: setBrush marks the role as explicitly set,
        // and Qt fills unmarked roles from another palette when it resolves the two.
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            palette.setBrush(g, r, palette.brush(g, r));
        }
    }
    return palette;
}

} // namespace

QPalette::ColorRole PaletteRole(TSystemColour colour) {
    switch (colour) {
    case clBtnFace:
        return QPalette::Button;
    case clBtnHighlight:
        return QPalette::Light;
    case clBtnShadow:
        return QPalette::Dark;
    case clWindowFrame:
        return QPalette::Shadow;
    case clWindowText:
        return QPalette::WindowText;
    case clInfoBk:
        return QPalette::ToolTipBase;
    case clWindow:
        return QPalette::Base;
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return QPalette::NoRole;
}

const QPalette& ClassicPalette() {
    // Built on the first call and kept. If building throws, the static stays uninitialised and the
    // next call tries again.
    static const QPalette palette = MakeClassicPalette();
    return palette;
}

QColor SystemColour(TSystemColour colour) {
    return ClassicPalette().color(QPalette::Active, PaletteRole(colour));
}

QColor ShapeSystemColour(ShapeColour colour) {
    switch (colour) {
    case ShapeColour::Face:
        return SystemColour(clBtnFace);
    case ShapeColour::Highlight:
        return SystemColour(clBtnHighlight);
    case ShapeColour::Shadow:
        return SystemColour(clBtnShadow);
    case ShapeColour::Frame:
        return SystemColour(clWindowFrame);
    }
    return SystemColour(clBtnFace);
}

void FillShape(QPainter& painter, const ShapeFill& shape) {
    painter.fillRect(shape.area.left, shape.area.top, shape.area.width, shape.area.height,
                     ShapeSystemColour(shape.colour));
}

// The top byte is ignored. For 0x00112233 the red is 0x33, the green 0x22 and the blue 0x11.
QColor ColourFromNumber(std::uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void UseClassicLook() {
    // A repeated call finds the style already in place and does not replace it.
    if (QApplication::style()->name().compare(kClassicStyle, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(kClassicStyle));
    QApplication::setPalette(ClassicPalette());
    // Tooltips keep a palette of their own, which the application's palette does not replace.
    QToolTip::setPalette(ClassicPalette());
}
