/*
 * Hands Qt's rectangles and sizes as plain numbers to the CentredPosition of
 * launch/WindowPlacement.h, which does the arithmetic, and turns its answer into a QPoint.
 */
#include "window/WindowPlacement.h"

#include "launch/WindowPlacement.h"

QPoint CentredPosition(const QRect& primaryScreen, const QRect& desktop, const QSize& window) {
    const ScreenPoint place = CentredPosition(
        {primaryScreen.left(), primaryScreen.top(), primaryScreen.width(), primaryScreen.height()},
        {desktop.left(), desktop.top(), desktop.width(), desktop.height()}, window.width(),
        window.height());
    return QPoint(place.x, place.y);
}
