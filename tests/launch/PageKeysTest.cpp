// The keys that change the page, and the page they lead to.

#include "launch/PageKeys.h"

#include <gtest/gtest.h>

namespace {
struct KeyCase {
    const char* name;
    PageKey key;
    // In the order PageStep takes them; being all bool, two swapped flags would still compile.
    bool control, shift, alt;
    int step;
};
} // namespace

// Control is needed and Alt cancels the step. Shift turns Tab's step round, but with PageDown or
// PageUp it gives 0, which means no change of page.
TEST(PageKeys, Steps) {
    const KeyCase cases[] = {
        {"CtrlTab", PageKey::Tab, true, false, false, 1},
        {"CtrlShiftTab", PageKey::Tab, true, true, false, -1},
        {"CtrlPageDown", PageKey::PageDown, true, false, false, 1},
        {"CtrlPageUp", PageKey::PageUp, true, false, false, -1},
        {"CtrlShiftPageDown", PageKey::PageDown, true, true, false, 0},
        {"CtrlShiftPageUp", PageKey::PageUp, true, true, false, 0},
        {"PlainTab", PageKey::Tab, false, false, false, 0},
        {"PlainPageDown", PageKey::PageDown, false, false, false, 0},
        {"CtrlAltTab", PageKey::Tab, true, false, true, 0},
        {"CtrlAltPageUp", PageKey::PageUp, true, false, true, 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(PageStep(c.key, c.control, c.shift, c.alt), c.step) << c.name;
    }
}

// The arguments are the current page, the step and the page count. Stepping back from page 0 of 2
// reaches -1, which must wrap to 1; `%` alone would leave it negative.
TEST(PageKeys, StepsGoRoundThePages) {
    EXPECT_EQ(SteppedPage(0, 1, 2), 1);
    EXPECT_EQ(SteppedPage(1, 1, 2), 0);
    EXPECT_EQ(SteppedPage(0, -1, 2), 1);
    EXPECT_EQ(SteppedPage(-1, 1, 2), 1); // no page chosen counts from the first
    // With two pages both directions lead to the same page; three tell them apart, as a step
    // forward from 2 would give 0.
    EXPECT_EQ(SteppedPage(2, -1, 3), 1);
    EXPECT_EQ(SteppedPage(0, 0, 2), 0);
}
