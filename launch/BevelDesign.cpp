/*
 * Works out each container's edges as one-pixel fills in paint order, with the face first so that
 * it cannot cover the lines. Outline turns a rectangle into four lines, from which RadioGroupFrame
 * builds its two frames; PanelBevel lists its own.
 */
#include "launch/BevelDesign.h"

namespace {
// The four one-pixel lines round `area`, inside it.
std::array<ShapeFill, 4> Outline(ShapeRect area, ShapeColour colour) {
    const int right = area.left + area.width - 1;
    const int bottom = area.top + area.height - 1;
    return {{
        {{area.left, area.top, area.width, 1}, colour},
        {{area.left, area.top, 1, area.height}, colour},
        {{area.left, bottom, area.width, 1}, colour},
        {{right, area.top, 1, area.height}, colour},
    }};
}
} // namespace

std::array<ShapeFill, 5> PanelBevel(int width, int height) {
    // The shadow lines come last, so they take the top right and bottom left corner pixels.
    return {{
        {{0, 0, width, height}, ShapeColour::Face},
        {{0, 0, width, 1}, ShapeColour::Highlight},
        {{0, 0, 1, height}, ShapeColour::Highlight},
        {{0, height - 1, width, 1}, ShapeColour::Shadow},
        {{width - 1, 0, 1, height}, ShapeColour::Shadow},
    }};
}

std::array<ShapeFill, 9> RadioGroupFrame(int width, int height, int frameTop) {
    // At 204 x 34 with frameTop 6, the light outline ends at column 203 and row 33, the dark one
    // at 202 and 32.
    const auto light =
        Outline({1, frameTop + 1, width - 1, height - frameTop - 1}, ShapeColour::Highlight);
    const auto dark = Outline({0, frameTop, width - 1, height - frameTop - 1}, ShapeColour::Shadow);
    return {{
        {{0, 0, width, height}, ShapeColour::Face},
        light[0],
        light[1],
        light[2],
        light[3],
        dark[0],
        dark[1],
        dark[2],
        dark[3],
    }};
}
