// The edges of the pages and of the radio group, drawn small enough to read pixel for pixel.

#include "launch/BevelDesign.h"
#include "tests/support/ShapeGrid.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using Picture = std::vector<std::string>;

// Light on the top and left edges, dark on the bottom and right ones, the dark corners over the
// light ones.
TEST(BevelDesign, PanelIsRaisedByOnePixel) {
    const Picture raised{
        "HHHHS",
        "HFFFS",
        "HFFFS",
        "SSSSS",
    };
    EXPECT_EQ(ShapeGrid(5, 4).Draw(PanelBevel(5, 4)).Rows(), raised);
}

// The etched frame starts at its top row, two pixels short of the right and bottom edges; the
// light outline shows a pixel right of and below the dark one, which covers it where they cross.
TEST(BevelDesign, RadioGroupFrameIsEtchedBelowItsTop) {
    const Picture etched{
        "FFFFFFFF", "FFFFFFFF", "SSSSSSSF", "SHHHHHSH", "SHFFFFSH", "SSSSSSSH", "FHHHHHHH",
    };
    EXPECT_EQ(ShapeGrid(8, 7).Draw(RadioGroupFrame(8, 7, 2)).Rows(), etched);
}

// Every pixel of the control is painted, whatever its size: nothing of what lay below shows.
TEST(BevelDesign, ShapesCoverTheirWholeControl) {
    for (const auto& [width, height] : {std::pair{1, 1}, {2, 2}, {204, 34}, {220, 121}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        for (const Picture& rows :
             {ShapeGrid(width, height).Draw(PanelBevel(width, height)).Rows(),
              ShapeGrid(width, height).Draw(RadioGroupFrame(width, height, 5)).Rows()}) {
            for (const std::string& row : rows)
                EXPECT_EQ(row.find('.'), std::string::npos) << row;
        }
    }
}
