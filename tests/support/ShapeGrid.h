#pragma once

// Shapes of the form's design drawn as rows of letters, one a pixel, so that a test can hold
// them against a picture: F the face, H the light edge, S the dark edge, D a frame's dark line,
// '.' a pixel no shape covers. Parts of a shape outside the grid are left out.

#include "launch/ShapeFill.h"

#include <string>
#include <vector>

class ShapeGrid {
public:
    ShapeGrid(int width, int height)
        : rows_(static_cast<std::size_t>(height),
                std::string(static_cast<std::size_t>(width), '.')) {}

    template <typename Fills> ShapeGrid& Draw(const Fills& fills) {
        for (const ShapeFill& fill : fills) {
            for (int y = fill.area.top; y < fill.area.top + fill.area.height; ++y) {
                for (int x = fill.area.left; x < fill.area.left + fill.area.width; ++x) {
                    if (y >= 0 && y < static_cast<int>(rows_.size()) && x >= 0 &&
                        x < static_cast<int>(rows_[0].size()))
                        rows_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                            Letter(fill.colour);
                }
            }
        }
        return *this;
    }

    const std::vector<std::string>& Rows() const { return rows_; }

private:
    static char Letter(ShapeColour colour) {
        switch (colour) {
        case ShapeColour::Face:
            return 'F';
        case ShapeColour::Highlight:
            return 'H';
        case ShapeColour::Shadow:
            return 'S';
        case ShapeColour::Frame:
            return 'D';
        }
        return '?';
    }

    std::vector<std::string> rows_;
};
