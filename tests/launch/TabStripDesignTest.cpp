// The tab strip's design: which presses select a tab, at the design's density and at twice it,
// and the shapes of the tabs with each tab selected.

#include "launch/TabStripDesign.h"
#include "tests/support/ShapeGrid.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {
// Labels 10 and 20 columns wide. At 96 dots per inch (text height 13) the first spans columns
// 14 to 23 and the second, 9 columns on, 33 to 52; at twice the density (text height 26) they
// span 28 to 37 and 56 to 75.
TabStripDesign Strip(int textHeight) {
    return TabStripDesign(Scale(textHeight), textHeight, {10, 20});
}

struct Press {
    const char* name;
    int textHeight;
    int x, y;
    int tab; // selected by the press; -1 for none
};
} // namespace

TEST(TabStripDesign, PressesNearTheLabelsSelectTheirTab) {
    const Press presses[] = {
        {"first column of the first label", 13, 14, 10, 0},
        {"row 0, the strip's top", 13, 14, 0, 0},
        {"row 17, the last hit row", 13, 14, 17, 0},
        {"row 18, below the hit rows", 13, 14, 18, -1},
        {"row -1, above the strip", 13, 14, -1, -1},
        {"3 left of the label in row 7", 13, 11, 7, 0},
        {"4 left of the label in row 7", 13, 10, 7, -1},
        {"4 left of the label in row 8", 13, 10, 8, 0},
        {"5 left of the label in row 8", 13, 9, 8, -1},
        {"3 right of the last column in row 7", 13, 26, 7, 0},
        {"4 right of the last column in row 7", 13, 27, 7, -1},
        {"4 right of the last column in row 8", 13, 27, 8, 0},
        {"between the labels in row 8", 13, 28, 8, -1},
        {"4 left of the second label in row 8", 13, 29, 8, 1},
        {"4 right of the second label's end in row 17", 13, 56, 17, 1},
        {"past the last label", 13, 57, 8, -1},
        {"scaled: 6 left of the label in row 15", 26, 22, 15, 0},
        {"scaled: 7 left of the label in row 15", 26, 21, 15, -1},
        {"scaled: 8 left of the label in row 16", 26, 20, 16, 0},
        {"scaled: 9 left of the label in row 16", 26, 19, 16, -1},
        {"scaled: 8 left of the second label in row 35", 26, 48, 35, 1},
        {"scaled: between the labels in row 35", 26, 47, 35, -1},
        {"scaled: row 36, below the hit rows", 26, 48, 36, -1},
    };
    for (const Press& press : presses) {
        EXPECT_EQ(Strip(press.textHeight).TabAt(press.x, press.y), press.tab) << press.name;
    }
}

TEST(TabStripDesign, LabelsFollowOneAnotherAtTheScale) {
    const struct {
        const char* name;
        int textHeight;
        int tab;
        std::pair<int, int> span; // the label's columns, the end excluded
    } spans[] = {
        {"first label", 13, 0, {14, 24}},
        {"second label, 9 columns on", 13, 1, {33, 53}},
        {"scaled: second label, 18 columns on", 26, 1, {56, 76}},
    };
    for (const auto& row : spans) {
        EXPECT_EQ(Strip(row.textHeight).TabSpan(row.tab), row.span) << row.name;
    }
    EXPECT_EQ(Strip(13).TabHeight(), 17);
    EXPECT_EQ(Strip(26).TabHeight(), 30);
}

// A strip of 40 x 12 with labels 2 and 3 columns wide in a text 3 rows high: the tab row is 7
// rows high, from the dark line at row 2 to row 8. The labels' own pixels are left out.
TEST(TabStripDesign, SelectedTabIsOpenAtTheTopAndTheOthersAreParted) {
    const TabStripDesign strip(Scale(), 3, {2, 3});
    const auto draw = [&strip](int selected) {
        ShapeGrid grid(40, 12);
        grid.Draw(strip.Fills(40, 12));
        for (int tab = 0; tab < 2; ++tab)
            grid.Draw(strip.TabFills(tab, selected));
        return grid.Rows();
    };
    using Picture = std::vector<std::string>;
    // The first tab selected: the line right of the second one parts it from what follows.
    const Picture firstSelected{
        "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
        "DDDDDDDDDDDHFFFFFFFDDDDDDDDDDDDDDDDDDDDD", "FHHHHHHHHHDHFFFFFFFDHHHHHHHHHHHHHHHHHHHF",
        "FHHHHHHHHHDHFFFFFFFDHHHHHHHHHHHHHHHHHHHF", "FHHHHHHHHHDHFFFFFFFDHHHHHHHHHHHHSHHHHHHF",
        "FHHHHHHHHHDHFFFFFFFDHHHHHHHHHHHHHHHHHHHF", "FHHHHHHHHHDHFFFFFFFDHHHHHHHHHHHHHHHHHHHF",
        "FHHHHHHHHHDDDDDDDDDDHHHHHHHHHHHHHHHHHHHF", "FHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHF",
        "FHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHF", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    };
    // The second tab selected: no line between the first one and the selected tab.
    const Picture secondSelected{
        "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
        "DDDDDDDDDDDDDDDDDDDDDDHFFFFFFFFDDDDDDDDD", "FHHHHHHHHHHHHHHHHHHHHDHFFFFFFFFDHHHHHHHF",
        "FHHHHHHHHHHHHHHHHHHHHDHFFFFFFFFDHHHHHHHF", "FHHHHHHHHHHHHHHHHHHHHDHFFFFFFFFDHHHHHHHF",
        "FHHHHHHHHHHHHHHHHHHHHDHFFFFFFFFDHHHHHHHF", "FHHHHHHHHHHHHHHHHHHHHDHFFFFFFFFDHHHHHHHF",
        "FHHHHHHHHHHHHHHHHHHHHDDDDDDDDDDDHHHHHHHF", "FHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHF",
        "FHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHF", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    };
    const struct {
        const char* name;
        int selected;
        const Picture& picture;
    } shapes[] = {
        {"first tab selected", 0, firstSelected},
        {"second tab selected", 1, secondSelected},
    };
    for (const auto& row : shapes) {
        EXPECT_EQ(draw(row.selected), row.picture) << row.name;
    }
    // The selected tab's rectangle, which screen readers are given, is the drawn one.
    EXPECT_EQ(strip.TabBounds(1), (ShapeRect{21, 2, 11, 7}));
    EXPECT_EQ(strip.LabelBounds(1), (ShapeRect{26, 4, 3, 3}));
}
