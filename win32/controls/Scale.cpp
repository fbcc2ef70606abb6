#include "win32/controls/Scale.h"

#include <cmath>

int Scale::operator()(int pixels) const {
    if (textHeight_ == kDesignTextHeight) {
        return pixels;
    }
    return static_cast<int>(
        std::lround(static_cast<double>(pixels) * textHeight_ / kDesignTextHeight));
}

int TextHeight(HFONT font) {
    HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32A(screen, "0", 1, &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size.cy;
}
