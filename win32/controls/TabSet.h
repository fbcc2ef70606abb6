#pragma once

#include "win32/controls/Scale.h"

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A strip of text tabs hanging down from a dark line at its top edge, in the modern flat look of
// classic tab sets, drawn in the system colours. The left mouse button on a tab selects it; the
// strip never takes the keyboard focus. Before the selection moves, OnChange(NewTab, AllowChange)
// runs while TabIndex() still reports the old tab; it refuses the change by clearing AllowChange.
// Once it has moved, the strip tells screen readers which tab is selected now.
class TTabSet {
public:
    // Strip rows and columns at 96 dots per inch; the strip scales them with its font.
    static constexpr int kTabTop = 2;        // the dark line, the first row of the tabs
    static constexpr int kHitRows = 18;      // rows in which a press selects a tab
    static constexpr int kNarrowHitRows = 8; // rows in which the hit span is widened by 3, not 4
    static constexpr int kFirstTabLeft = 14;
    static constexpr int kEdgeWidth = 9;

    TTabSet() = default;
    TTabSet(const TTabSet&) = delete;
    TTabSet& operator=(const TTabSet&) = delete;

    // Makes the strip's window, a child of `parent`, at `bounds`, with the tabs' labels drawn in
    // `font`; no tab selected.
    void Create(HWND parent, const RECT& bounds, HFONT font, Scale scale,
                std::vector<std::string> tabs);
    HWND Handle() const { return window_; }
    // Moves the strip to `bounds` and draws it in `font` at `scale` (a screen of another density).
    void LayOut(const RECT& bounds, HFONT font, Scale scale);

    // The selected tab, -1 for none.
    int TabIndex() const { return tabIndex_; }
    // Selects a tab through the change event; selecting the selected tab does nothing.
    void SetTabIndex(int index);
    // Selects the next tab (step 1) or the previous one (step -1) through the change event, from
    // the last to the first and back, as Ctrl+Tab and Ctrl+Shift+Tab do in a tabbed dialog.
    void Step(int step);

    // Height of the tab row: the text height of the strip's font plus 4.
    int TabHeight() const;
    // Columns taken by tab i's label: from its first column up to, not including, the second.
    std::pair<int, int> TabSpan(int index) const;
    // The tab that a press at the point (in the strip) selects, or -1.
    int TabAt(POINT point) const;
    // The labels of the tabs, in their order.
    const std::vector<std::string>& Tabs() const { return tabs_; }
    // The rectangle of tab i as the selected tab is drawn, in the strip.
    RECT TabBounds(int index) const;

    std::function<void(int NewTab, bool& AllowChange)> OnChange;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    void Paint(HDC dc) const;
    void Measure(HFONT font, Scale scale);

    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    Scale scale_;
    std::vector<std::string> tabs_;
    std::vector<int> widths_; // of each label in the font
    int textHeight_ = Scale::kDesignTextHeight;
    int tabIndex_ = -1;
};
