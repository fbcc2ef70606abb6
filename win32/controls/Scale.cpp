/*
 * Measures on a borrowed screen context, which gets its former font back before it is released.
 */
#include "win32/controls/Scale.h"

int TextHeight(HFONT font) {
    HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32A(screen, "0", 1, &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size.cy;
}
