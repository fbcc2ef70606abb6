// The launcher window moved to a screen of another density (WM_DPICHANGED, which Windows sends and
// Wine does not): the density rule is applied again from the design values, at the place that
// Windows suggests, and moving back gives the window exactly as it was made.

#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/TemporaryDirectory.h"
#include "win32/Unit1.h"
#include "win32/WindowFont.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// A window's rectangle in its parent's client area.
RECT RectInParent(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

LONG FontHeight(HWND window) {
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
}

std::string Show(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

class DensityChangeTest : public testing::Test {
protected:
    void SetUp() override {
        folder.WorkingIn();
        ASSERT_EQ(ScreenDotsPerInch(), 96);
        form = std::make_unique<TForm1>(passwords, GetModuleHandleA(nullptr));
    }

    void ChangeTo(int dotsPerInch, RECT suggested) {
        SendMessageA(form->Handle(), WM_DPICHANGED, MAKEWPARAM(dotsPerInch, dotsPerInch),
                     reinterpret_cast<LPARAM>(&suggested));
    }

    // Every child window's rectangle and font height, by its place among the windows.
    std::vector<std::string> Layout() const {
        std::vector<std::string> layout;
        EnumChildWindows(
            form->Handle(),
            [](HWND child, LPARAM data) {
                reinterpret_cast<std::vector<std::string>*>(data)->push_back(
                    Show(RectInParent(child)) + " font " + std::to_string(FontHeight(child)));
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&layout));
        return layout;
    }

    TemporaryDirectory folder;
    MemoryPasswordStore passwords;
    std::unique_ptr<TForm1> form;
};

// At 120 dots per inch Tahoma is 14 pixels high with a text height of 17, so every size grows
// by 17 / 13 from the design values.
TEST_F(DensityChangeTest, NewDensityAtTheSuggestedPlace) {
    const HFONT large = CreateWindowFont(120);
    ASSERT_EQ(TextHeight(large), 17) << "Tahoma is missing";
    DeleteObject(large);

    ChangeTo(120, RECT{100, 50, 400, 256});
    RECT window{};
    GetWindowRect(form->Handle(), &window);
    EXPECT_EQ(Show(window), "100,50 314x216");
    // The edit field "Name": 58,5 153x21 at 96 dots per inch.
    EXPECT_EQ(Show(RectInParent(form->Edit2)), "76,7 200x27");
    EXPECT_EQ(FontHeight(form->Edit2), -14);
    EXPECT_EQ(Show(RectInParent(form->Button3)), "71,162 98x33");
    EXPECT_EQ(FontHeight(form->Button3), -14);
    // The radio group and its buttons, the lists' closed fields, the tab strip's rows.
    EXPECT_EQ(Show(RectInParent(form->RadioGroup1.Handle())), "10,67 267x44");
    EXPECT_EQ(Show(RectInParent(form->RadioGroup1.Buttons()[1])), "137,18 127x21");
    EXPECT_EQ(FontHeight(form->RadioGroup1.Buttons()[0]), -14);
    RECT list{};
    SendMessageA(form->ComboBox1, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    RECT closed{};
    GetWindowRect(form->ComboBox1, &closed);
    EXPECT_EQ(closed.bottom - closed.top, 27);
    EXPECT_EQ(form->TabSet1.TabHeight(), 21);
    EXPECT_EQ(Show(RectInParent(form->TabSet1.Handle())), "13,13 288x190");
    // The picture keeps its own pixels; only the area it may cover grows.
    EXPECT_EQ(form->Image1.PictureSize().cx, 240);
    EXPECT_EQ(Show(form->Image1.Bounds()), "0,0 314x216");
}

TEST_F(DensityChangeTest, BackToTheFirstDensityGivesTheWindowAsMade) {
    RECT window{};
    GetWindowRect(form->Handle(), &window);
    const std::vector<std::string> made = Layout();
    ASSERT_GT(made.size(), 17U);

    ChangeTo(144, RECT{10, 20, 400, 300});
    EXPECT_NE(Layout(), made);
    ChangeTo(96, window);
    EXPECT_EQ(Layout(), made);
    RECT back{};
    GetWindowRect(form->Handle(), &back);
    EXPECT_EQ(Show(back), Show(window));
}
} // namespace
