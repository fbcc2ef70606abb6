/*
 * Turns Win32 rectangles and metrics into the types of launch/WindowPlacement.h, which decides the
 * position, and turns the answer back.
 */
#include "win32/WindowPlacement.h"

#include "launch/WindowPlacement.h"

POINT CentredPosition(const RECT& primaryScreen, const RECT& desktop, SIZE size) {
    const auto rect = [](const RECT& r) {
        return ScreenRect{static_cast<int>(r.left), static_cast<int>(r.top),
                          static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)};
    };
    // The ScreenRect arguments pick the other overload, so this is no recursion.
    const ScreenPoint place = CentredPosition(rect(primaryScreen), rect(desktop),
                                              static_cast<int>(size.cx), static_cast<int>(size.cy));
    return POINT{place.x, place.y};
}

POINT CentredOnPrimaryScreen(SIZE size) {
    const RECT primary{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The virtual screen spans the monitors, and its origin is negative when one lies left of or
    // above the primary: left -1920 and width 3840 give right 1920.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT desktop{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    return CentredPosition(primary, desktop, size);
}
