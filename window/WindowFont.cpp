#include "window/WindowFont.h"

#include "launch/FormDesign.h"

#include <QStringList>

QFont WindowFont() {
    QFont font;
    // Where the face is missing, fontconfig's sans-serif choice stands in at the same size.
    font.setFamilies({QString::fromLatin1(kFontFace.data(), qsizetype(kFontFace.size())),
                      QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kFontPixels);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}
