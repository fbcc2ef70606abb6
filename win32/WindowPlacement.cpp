#include "win32/WindowPlacement.h"

#include <algorithm>

POINT CentredPosition(const RECT& primaryScreen, const RECT& desktop, SIZE size) {
    // Integer division truncates toward zero, as the placement rule asks.
    const LONG left = primaryScreen.left + (primaryScreen.right - primaryScreen.left - size.cx) / 2;
    const LONG top = primaryScreen.top + (primaryScreen.bottom - primaryScreen.top - size.cy) / 2;
    return POINT{std::max(left, desktop.left), std::max(top, desktop.top)};
}

POINT CentredOnPrimaryScreen(SIZE size) {
    const RECT primary{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT desktop{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    return CentredPosition(primary, desktop, size);
}
