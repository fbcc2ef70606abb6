#pragma once

// The window font, Tahoma at 8 points, and the screen's density, from which the density rule
// (win32/controls/Scale.h) follows.

#include <windows.h>

// Tahoma with a character height of 11 pixels at 96 dots per inch, scaled by `dotsPerInch` / 96,
// in the system's default character set, neither bold, italic nor underlined.
HFONT CreateWindowFont(int dotsPerInch);

// The density of the primary screen in dots per inch.
int ScreenDotsPerInch();
