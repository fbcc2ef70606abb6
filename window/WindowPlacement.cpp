#include "window/WindowPlacement.h"

#include <algorithm>

QPoint CentredPosition(const QRect& primaryScreen, const QRect& desktop, const QSize& window) {
    // Integer division truncates toward zero, as the placement rule asks.
    const int left = primaryScreen.left() + (primaryScreen.width() - window.width()) / 2;
    const int top = primaryScreen.top() + (primaryScreen.height() - window.height()) / 2;
    return QPoint(std::max(left, desktop.left()), std::max(top, desktop.top()));
}
