#pragma once

// A rectangle of a control's own area filled in one colour of the classic three-dimensional
// look: the unit in which the form's drawn shapes (the tab strip, the bevels, the frames) are
// described, for each window to fill in its system colours.

enum class ShapeColour {
    Face,      // face of buttons and dialog surfaces
    Highlight, // light edge of three-dimensional elements
    Shadow,    // dark edge of three-dimensional elements
    Frame,     // window frames and dark lines
};

// From column `left` and row `top`, `width` columns and `height` rows.
struct ShapeRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const ShapeRect& a, const ShapeRect& b) {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    }
};

struct ShapeFill {
    ShapeRect area;
    ShapeColour colour;

    friend constexpr bool operator==(const ShapeFill& a, const ShapeFill& b) {
        return a.area == b.area && a.colour == b.colour;
    }
};
