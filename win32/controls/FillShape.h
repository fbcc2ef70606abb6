#pragma once

#include "launch/ShapeFill.h"

#include <windows.h>

// The system colour (a COLOR_ index) that stands for the design's colour `colour`.
int SystemColourIndex(ShapeColour colour);

// Fills the shape's rectangle in its system colour.
void FillShape(HDC dc, const ShapeFill& shape);
