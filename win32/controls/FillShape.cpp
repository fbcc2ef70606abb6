/*
 * Paints the design's rectangles with the brushes of the system colours that their colour names
 * map to.
 */
#include "win32/controls/FillShape.h"

int SystemColourIndex(ShapeColour colour) {
    switch (colour) {
    case ShapeColour::Face:
        return COLOR_BTNFACE;
    case ShapeColour::Highlight:
        return COLOR_BTNHIGHLIGHT;
    case ShapeColour::Shadow:
        return COLOR_BTNSHADOW;
    case ShapeColour::Frame:
        return COLOR_WINDOWFRAME;
    }
    return COLOR_BTNFACE;
}

void FillShape(HDC dc, const ShapeFill& shape) {
    const ShapeRect& a = shape.area;
    // FillRect leaves out the right and bottom edges, so left 2 with width 3 fills columns 2 to 4.
    const RECT area{a.left, a.top, a.left + a.width, a.top + a.height};
    FillRect(dc, &area, GetSysColorBrush(SystemColourIndex(shape.colour)));
}
