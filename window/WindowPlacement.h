#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window goes when first shown (see launch/WindowPlacement.h), in Qt's terms.
QPoint CentredPosition(const QRect& primaryScreen, const QRect& desktop, const QSize& window);
