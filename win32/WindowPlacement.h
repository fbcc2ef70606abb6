#pragma once

#include <windows.h>

// Where a window of `size` goes when first shown (see launch/WindowPlacement.h), in Win32's terms.
POINT CentredPosition(const RECT& primaryScreen, const RECT& desktop, SIZE size);

// The same for this computer's screens.
POINT CentredOnPrimaryScreen(SIZE size);
