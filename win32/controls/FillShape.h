#pragma once

#include "launch/ShapeFill.h"

#include <windows.h>

// Fills the shape's rectangle in its system colour.
void FillShape(HDC dc, const ShapeFill& shape);
