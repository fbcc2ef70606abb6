#pragma once

// The edges of the form's containers, as fills in the order drawn (a later one over an earlier
// one): the pages' raised bevel and the radio group's etched frame.

#include "launch/ShapeFill.h"

#include <array>

// A page of `width` x `height`: the face inside a raised bevel one pixel wide, light along the
// top and left edges, dark along the bottom and right ones.
std::array<ShapeFill, 5> PanelBevel(int width, int height);

// A radio group of `width` x `height` without caption: the face under an etched frame, a dark
// outline from column 0 and row `frameTop` to two pixels short of the right and bottom edges, and
// a light one a pixel right of and below it, drawn first.
std::array<ShapeFill, 9> RadioGroupFrame(int width, int height, int frameTop);
