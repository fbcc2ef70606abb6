#pragma once

// The window font, Tahoma at 8 points, and the screen density rule that follows from it.

#include <windows.h>

// Sizes of the window at 96 dots per inch, where the font's text height is 13 pixels, turned
// into sizes for the font's actual text height: each multiplied by height / 13 and rounded to
// the nearest integer, unchanged where the height is 13.
class Scale {
public:
    static constexpr int kDesignTextHeight = 13;

    explicit Scale(int textHeight = kDesignTextHeight) : textHeight_(textHeight) {}
    int operator()(int pixels) const;
    int TextHeight() const { return textHeight_; }

private:
    int textHeight_;
};

// Tahoma with a character height of 11 pixels at 96 dots per inch, scaled by `dotsPerInch` / 96,
// in the system's default character set, neither bold, italic nor underlined.
HFONT CreateWindowFont(int dotsPerInch);

// The height of "0" in the font: the text height that the density rule compares with 13.
int TextHeight(HFONT font);

// The density of the primary screen in dots per inch.
int ScreenDotsPerInch();
