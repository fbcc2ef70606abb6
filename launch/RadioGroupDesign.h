#pragma once

// The inside of a radio group as the classic control lays it out, at 96 dots per inch: an etched
// frame without caption a little below the group's top edge, and the buttons side by side in one
// row of columns that share the group's width.

#include "launch/DesignScale.h"
#include "launch/ShapeFill.h"

inline constexpr int kRadioFrameTop = 5;      // the frame's top edge, in the group
inline constexpr int kRadioButtonTop = 14;    // the buttons' top edge, in the group
inline constexpr int kRadioButtonHeight = 16; // the buttons' height
inline constexpr int kRadioInset = 8;         // the first column's left edge
inline constexpr int kRadioSideRoom = 10;     // the inset and a margin on the right

// The place of button `index` in a group `width` wide with `columns` columns, at `scale`.
inline ShapeRect RadioButtonBounds(int index, int columns, int width, Scale scale) {
    const int columnWidth = (width - scale(kRadioSideRoom)) / columns;
    return {scale(kRadioInset) + index * columnWidth, scale(kRadioButtonTop), columnWidth,
            scale(kRadioButtonHeight)};
}
