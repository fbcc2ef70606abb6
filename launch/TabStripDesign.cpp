/*
 * Computes the geometry of a tab strip from its label widths and text height, without drawing
 * anything itself. TabSpan places the labels, and hit testing, tab outlines and label positions
 * are offsets from its result, so they stay aligned. The fills are lists to be painted in order,
 * later ones over earlier ones.
 */
#include "launch/TabStripDesign.h"

#include <cstddef>
#include <utility>

TabStripDesign::TabStripDesign(Scale scale, int textHeight, std::vector<int> labelWidths)
    : scale_(scale), textHeight_(textHeight), labelWidths_(std::move(labelWidths)) {}

// At scale 1, labels 30 and 40 wide give 14 to 44 and 14 + 30 + 9 = 53 to 93, the end excluded.
// The index is not checked and must name an existing tab.
std::pair<int, int> TabStripDesign::TabSpan(int index) const {
    int left = scale_(kFirstTabLeft);
    for (int i = 0; i < index; ++i) {
        left += labelWidths_[static_cast<std::size_t>(i)] + scale_(kEdgeWidth);
    }
    return {left, left + labelWidths_[static_cast<std::size_t>(index)]};
}

int TabStripDesign::TabAt(int x, int y) const {
    if (y < 0 || y >= scale_(kHitRows)) {
        return -1;
    }
    // With those labels, row 10 gives tab 0 the columns 10 to 47 and tab 1 the columns 49 to 96;
    // column 48 between them selects nothing. If scaled spans should overlap, the lower index
    // wins.
    const int widening = y < scale_(kNarrowHitRows) ? scale_(3) : scale_(4);
    for (int i = 0; i < static_cast<int>(labelWidths_.size()); ++i) {
        const auto [left, right] = TabSpan(i);
        if (x >= left - widening && x < right + widening) {
            return i;
        }
    }
    return -1;
}

ShapeRect TabStripDesign::TabBounds(int index) const {
    const auto [left, right] = TabSpan(index);
    const int l = left - scale_(4);
    // Here r is the last column, not one past it, hence the + 1 in the width: the label from 14 to
    // 44 gives columns 10 to 47, 38 wide.
    const int r = right + scale_(3);
    return {l, scale_(kTabTop), r - l + 1, TabHeight()};
}

ShapeRect TabStripDesign::LabelBounds(int index) const {
    const auto [left, right] = TabSpan(index);
    return {left + scale_(1), scale_(4), right - left, textHeight_};
}

std::vector<ShapeFill> TabStripDesign::Fills(int width, int height) const {
    const int tabTop = scale_(kTabTop);
    return {
        {{0, 0, width, height}, ShapeColour::Face},
        {{1, tabTop + 1, width - 2, height - tabTop - 2}, ShapeColour::Highlight},
        {{0, tabTop, width, 1}, ShapeColour::Frame},
    };
}

std::vector<ShapeFill> TabStripDesign::TabFills(int index, int selected) const {
    const int tabTop = scale_(kTabTop);
    const int bottom = tabTop + TabHeight() - 1; // last row of the tab row
    if (index == selected) {
        const ShapeRect tab = TabBounds(index);
        const int l = tab.left;
        const int r = tab.left + tab.width - 1;
        // The face goes first, as the highlight column and the frame lines are drawn over its
        // edges.
        return {
            {{l + 1, tabTop, r - l - 1, bottom - tabTop}, ShapeColour::Face},
            {{l + 1, tabTop, 1, bottom - tabTop}, ShapeColour::Highlight},
            {{l, tabTop, 1, bottom - tabTop + 1}, ShapeColour::Frame},
            {{r, tabTop, 1, bottom - tabTop + 1}, ShapeColour::Frame},
            {{l, bottom, r - l + 1, 1}, ShapeColour::Frame},
        };
    }
    if (index + 1 != selected) {
        const int right = TabSpan(index).second;
        // For the label ending at 44 the line stands in column 48, between the outlines of both
        // neighbours. With a text height of 13, bottom is 18 and the line covers rows 5 to 15.
        return {{{right + scale_(4), tabTop + 3, 1, bottom - tabTop - 5}, ShapeColour::Shadow}};
    }
    return {};
}
