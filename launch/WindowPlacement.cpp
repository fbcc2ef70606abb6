#include "launch/WindowPlacement.h"

#include <algorithm>

ScreenPoint CentredPosition(const ScreenRect& primaryScreen, const ScreenRect& desktop, int width,
                            int height) {
    // Integer division truncates toward zero, as the placement rule asks.
    const int left = primaryScreen.left + (primaryScreen.width - width) / 2;
    const int top = primaryScreen.top + (primaryScreen.height - height) / 2;
    return {std::max(left, desktop.left), std::max(top, desktop.top)};
}
