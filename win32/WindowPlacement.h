#pragma once

#include <windows.h>

// Where a window of `size` goes when first shown: centred on the primary screen, the remainder of
// each halving dropped, but never beyond the left or top edge of the whole desktop.
POINT CentredPosition(const RECT& primaryScreen, const RECT& desktop, SIZE size);

// The same for this computer's screens.
POINT CentredOnPrimaryScreen(SIZE size);
