/*
 * Makes the window font for a density and reads the screen's density, taking 96 when none is
 * reported.
 */
#include "win32/WindowFont.h"

HFONT CreateWindowFont(int dotsPerInch) {
    // Negative means character height without internal leading: at 120 dots, 13.75 rounds to -14.
    // The caller deletes the font.
    return CreateFontA(-MulDiv(11, dotsPerInch, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, "Tahoma");
}

int ScreenDotsPerInch() {
    HDC screen = GetDC(nullptr);
    const int dots = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dots > 0 ? dots : 96;
}
