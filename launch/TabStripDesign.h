#pragma once

// The tab strip as drawn and pressed: a strip of text tabs hanging down from a dark line near its
// top edge, in the modern flat look of classic tab sets. Its rows and columns are given at 96
// dots per inch and scaled with the strip's font (launch/DesignScale.h); each window measures
// the labels in its font, fills what Fills and TabFills give and writes the labels where
// LabelBounds says.

#include "launch/DesignScale.h"
#include "launch/ShapeFill.h"

#include <utility>
#include <vector>

class TabStripDesign {
public:
    static constexpr int kTabTop = 2;        // the dark line, the first row of the tabs
    static constexpr int kHitRows = 18;      // rows in which a press selects a tab
    static constexpr int kNarrowHitRows = 8; // rows in which the hit span is widened by 3, not 4
    static constexpr int kFirstTabLeft = 14; // the first label's first column
    static constexpr int kEdgeWidth = 9;     // columns between one label and the next

    // `textHeight` is the height of the strip font's text; `labelWidths` the columns that each
    // tab's label takes in it, in the tabs' order.
    TabStripDesign(Scale scale, int textHeight, std::vector<int> labelWidths);

    // Height of the tab row: the text height plus 4.
    int TabHeight() const { return textHeight_ + 4; }
    // Columns taken by tab i's label: from its first column up to, not including, the second.
    std::pair<int, int> TabSpan(int index) const;
    // The tab that a press at column x and row y of the strip selects, or -1.
    int TabAt(int x, int y) const;
    // The rectangle of tab i as the selected tab is drawn.
    ShapeRect TabBounds(int index) const;
    // Where tab i's label is written: its top left corner, and the label's width and the text
    // height.
    ShapeRect LabelBounds(int index) const;

    // The strip of `width` x `height` without its tabs: the surface inside a one-pixel outline,
    // of which the row of the tab top is the dark line that the tabs hang from.
    std::vector<ShapeFill> Fills(int width, int height) const;
    // Tab i with tab `selected` selected, drawn after the strip and the tabs before it, and
    // before its label: the selected tab open at the top, its fill covering the dark line between
    // its side lines; a short line right of any other tab that is not left of the selected one.
    std::vector<ShapeFill> TabFills(int index, int selected) const;

private:
    Scale scale_;
    int textHeight_;
    std::vector<int> labelWidths_;
};
