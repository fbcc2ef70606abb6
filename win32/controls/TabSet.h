#pragma once

#include "launch/TabStripDesign.h"
#include "win32/controls/Scale.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// A strip of text tabs hanging down from a dark line at its top edge, in the modern flat look of
// classic tab sets, drawn in the system colours and pressed as launch/TabStripDesign.h describes.
// The left mouse button on a tab selects it; the strip never takes the keyboard focus. Before the
// selection moves, OnChange(NewTab, AllowChange) runs while TabIndex() still reports the old tab;
// it refuses the change by clearing AllowChange. Once it has moved, the strip tells screen readers
// which tab is selected now.
class TTabSet {
public:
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

    // The strip's tabs laid out in its font at its scale.
    TabStripDesign Design() const { return TabStripDesign(scale_, textHeight_, widths_); }

    // Height of the tab row: the text height of the strip's font plus 4.
    int TabHeight() const { return Design().TabHeight(); }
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
