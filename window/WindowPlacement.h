#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window goes when first shown: centred on the primary screen (the remainder of an odd
// difference dropped), then raised to the left and top edges of the whole desktop when it
// would lie beyond them.
QPoint CentredPosition(const QRect& primaryScreen, const QRect& desktop, const QSize& window);
