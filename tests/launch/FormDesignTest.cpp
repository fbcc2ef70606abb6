// The form's description holds together: each control's parent, page and tab stop exist, and
// every control lies within its parent.

#include "launch/FormDesign.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

TEST(FormDesign, ControlsHaveOneNameAndLieWithinTheirParent) {
    std::set<std::string_view> names;
    for (const ControlDesign& control : kFormControls) {
        SCOPED_TRACE(std::string(control.name));
        EXPECT_TRUE(names.insert(control.name).second) << "named twice";
        int width = kFormWidth;
        int height = kFormHeight;
        if (!control.parent.empty()) {
            const ControlDesign* parent = FindControl(control.parent);
            ASSERT_NE(parent, nullptr);
            EXPECT_EQ(parent->kind, ControlKind::Panel);
            width = parent->bounds.width;
            height = parent->bounds.height;
        }
        const FormRect& r = control.bounds;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left + r.width <= width &&
                    r.top + r.height <= height);
        if (control.items.size() > 0) {
            EXPECT_GE(control.itemIndex, 0);
            EXPECT_LT(control.itemIndex, static_cast<int>(control.items.size()));
        }
    }
}

TEST(FormDesign, PagesAndTabStopsNameItsControls) {
    for (const PageDesign& page : kPages) {
        const ControlDesign* panel = FindControl(page.panel);
        ASSERT_NE(panel, nullptr) << page.panel;
        EXPECT_EQ(panel->kind, ControlKind::Panel);
    }
    std::set<std::string_view> stops;
    for (std::string_view name : kTabOrder) {
        const ControlDesign* control = FindControl(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->tabStop || control->kind == ControlKind::RadioGroup) << name;
        stops.insert(name);
    }
    for (const ControlDesign& control : kFormControls) {
        if (control.tabStop) {
            EXPECT_EQ(stops.count(control.name), 1u) << control.name << " is not in the tab order";
        }
    }
}

TEST(FormDesign, ResolutionColumnsMatchTheTable) {
    ASSERT_EQ(FindControl("ComboBox1")->items.size(), kResolutions.size());
    ASSERT_EQ(FindControl("ComboBox2")->items.size(), kResolutions.size());
    for (std::size_t i = 0; i < kResolutions.size(); ++i) {
        EXPECT_EQ(FindControl("ComboBox1")->items.begin()[i], kResolutions[i].label);
        EXPECT_EQ(FindControl("ComboBox2")->items.begin()[i], kResolutions[i].argument);
    }
}

// A page switch leaves the focus on the page's first stop of the Tab key's walk, so that Enter
// there does what it does on that page.
static_assert(FirstFocusOfPage(0) == "Button1");
static_assert(FirstFocusOfPage(1) == "Edit2");
static_assert(FirstFocusOfPage(kPages.size()).empty());
