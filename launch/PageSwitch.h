#pragma once

// Which page the tab strip shows, and which control then takes the keyboard focus: one rule for
// the page keys (launch/PageKeys.h) and the tab pressed with the mouse alike.
//
// A page key selects the tab `step` tabs away from the selected one, round the tabs; the left
// mouse button selects the tab pressed (launch/TabStripDesign.h). Either selection raises the
// strip's change event while the strip still reports the tab being left, and the change decides
// by that tab: the page after it shows, which with two pages is the page of the tab chosen. The
// first control of the shown page in the Tab key's walk takes the focus, so that the keys go on
// at once on that page, and every other page hides.

#include "launch/FormDesign.h"
#include "launch/PageKeys.h"

#include <cstddef>
#include <string_view>

// The tab that the key, with these modifiers held, selects from tab `current` (-1 for none) of
// `count` tabs; -1 where the key changes no page.
constexpr int TabOfPageKey(PageKey key, bool control, bool shift, bool alt, int current,
                           int count) {
    const int step = PageStep(key, control, shift, alt);
    return step == 0 || count <= 0 ? -1 : SteppedPage(current, step, count);
}

// What the change event of the strip does, decided by the tab being left (-1 for none).
struct PageSwitch {
    std::size_t page;       // the index in kPages of the page shown
    std::string_view focus; // the control that takes the focus; empty for none
};

constexpr PageSwitch PageSwitchFrom(int tabLeft) {
    const auto page = static_cast<std::size_t>(SteppedPage(tabLeft, 1, int(kPages.size())));
    return {page, FirstFocusOfPage(page)};
}
