#pragma once

#include "launch/DesignScale.h"

#include <windows.h>

// The height of "0" in the font: the text height that the density rule compares with 13.
int TextHeight(HFONT font);
