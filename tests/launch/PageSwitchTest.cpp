// Which page a page key or a change of the tab strip shows, and where the focus goes.

#include "launch/PageSwitch.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string_view>
#include <utility>

namespace {
struct KeyPress {
    const char* name;
    PageKey key;
    bool control, shift, alt;
    int current, count;
    int tab; // selected; -1 for none
};
} // namespace

TEST(PageSwitch, PageKeysSelectTheTabRoundTheTabs) {
    const KeyPress presses[] = {
        {"Ctrl+Tab on the first", PageKey::Tab, true, false, false, 0, 2, 1},
        {"Ctrl+Tab on the last", PageKey::Tab, true, false, false, 1, 2, 0},
        {"Ctrl+Shift+Tab on the first", PageKey::Tab, true, true, false, 0, 2, 1},
        {"Ctrl+PageDown on the second of three", PageKey::PageDown, true, false, false, 1, 3, 2},
        {"Ctrl+PageUp on the first of three", PageKey::PageUp, true, false, false, 0, 3, 2},
        {"Ctrl+Tab with none selected", PageKey::Tab, true, false, false, -1, 2, 1},
        {"Ctrl+PageUp with none selected", PageKey::PageUp, true, false, false, -1, 3, 2},
        {"Tab alone", PageKey::Tab, false, false, false, 0, 2, -1},
        {"Ctrl+Alt+Tab", PageKey::Tab, true, false, true, 0, 2, -1},
        {"Ctrl+Shift+PageDown", PageKey::PageDown, true, true, false, 0, 2, -1},
        {"Ctrl+Tab with no tabs", PageKey::Tab, true, false, false, -1, 0, -1},
        {"Ctrl+Tab with one tab", PageKey::Tab, true, false, false, 0, 1, 0},
    };
    for (const KeyPress& p : presses) {
        EXPECT_EQ(TabOfPageKey(p.key, p.control, p.shift, p.alt, p.current, p.count), p.tab)
            << p.name;
    }
}

// The change decides by the tab being left: the page after it shows, and that page's first
// control in the Tab key's walk takes the focus.
TEST(PageSwitch, ChangeShowsThePageAfterTheTabLeftAndFocusesItsFirstControl) {
    struct Change {
        const char* name;
        int tabLeft;
        std::size_t page;
        std::string_view focus;
    };
    const Change changes[] = {
        {"leaving Game options", 0, 1, "Edit2"},
        {"leaving Server options", 1, 0, "Button1"},
        {"no tab selected yet", -1, 1, "Edit2"},
    };
    for (const Change& c : changes) {
        const PageSwitch change = PageSwitchFrom(c.tabLeft);
        EXPECT_EQ(change.page, c.page) << c.name;
        EXPECT_EQ(change.focus, c.focus) << c.name;
    }
}

// With the form's two pages, every way of selecting the other tab (either key, either
// direction, or a click on it) shows the page of the tab selected, which is the strip's
// invariant.
TEST(PageSwitch, EveryWayToTheOtherTabShowsItsPage) {
    const int count = static_cast<int>(kPages.size());
    for (int current = 0; current < count; ++current) {
        for (const auto& [key, shift] : {std::pair{PageKey::Tab, false},
                                         {PageKey::Tab, true},
                                         {PageKey::PageDown, false},
                                         {PageKey::PageUp, false}}) {
            const int tab = TabOfPageKey(key, true, shift, false, current, count);
            ASSERT_NE(tab, current);
            EXPECT_EQ(PageSwitchFrom(current).page, static_cast<std::size_t>(tab)) << current;
        }
        const int clicked = 1 - current;
        EXPECT_EQ(PageSwitchFrom(current).page, static_cast<std::size_t>(clicked));
    }
}
