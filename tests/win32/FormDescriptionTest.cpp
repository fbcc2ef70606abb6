// The launcher window as built against the form's description: each control where, as and in
// what it is described, the stacking order within each parent the description's reversed (the
// order in which screen readers meet the controls), Tab's order on each page, the colours that
// the window answers for its controls, and the hints that it adds after its first paint.

#include "launch/FormDesign.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/TemporaryDirectory.h"
#include "win32/Unit1.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
std::string AnsiText(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// A window's rectangle in its parent's client area, as left, top, width and height.
std::string InParent(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

std::string Described(const FormRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
           "x" + std::to_string(r.height);
}

bool HasStyle(HWND window, LONG_PTR style) {
    return (GetWindowLongPtrA(window, GWL_STYLE) & style) != 0;
}

class FormDescriptionTest : public testing::Test {
protected:
    void SetUp() override {
        folder.WorkingIn();
        form = std::make_unique<TForm1>(passwords, GetModuleHandleA(nullptr));
    }

    // The described name of each of `parent`'s child windows, from the top of the stacking order.
    std::vector<std::string> Stacking(HWND parent) const {
        std::vector<std::string> names;
        for (HWND child = GetWindow(parent, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            std::string name = "?";
            for (const ControlDesign& design : kFormControls) {
                if (form->Control(design.name) == child) {
                    name = design.name;
                }
            }
            names.push_back(name);
        }
        return names;
    }

    std::vector<std::string> TabStopNames() const {
        std::vector<std::string> names;
        for (const HWND stop : form->TabStops()) {
            std::string name = "?";
            for (const ControlDesign& design : kFormControls) {
                if (form->Control(design.name) == stop) {
                    name = design.name;
                }
            }
            for (std::size_t i = 0; i < form->RadioGroup1.Buttons().size(); ++i) {
                if (form->RadioGroup1.Buttons()[i] == stop) {
                    name = "RadioGroup1 item " + std::to_string(i);
                }
            }
            names.push_back(name);
        }
        return names;
    }

    TemporaryDirectory folder;
    MemoryPasswordStore passwords;
    std::unique_ptr<TForm1> form;
};

TEST_F(FormDescriptionTest, EveryControlAsDescribed) {
    for (const ControlDesign& design : kFormControls) {
        SCOPED_TRACE(std::string(design.name));
        if (design.kind == ControlKind::Image) {
            EXPECT_EQ(form->Control(design.name), nullptr); // drawn on the window itself
            const RECT& r = form->Image1.Bounds();
            EXPECT_EQ(Described(FormRect{r.left, r.top, r.right - r.left, r.bottom - r.top}),
                      Described(design.bounds));
            continue;
        }
        const HWND window = form->Control(design.name);
        ASSERT_NE(window, nullptr);
        const HWND parent = design.parent.empty() ? form->Handle() : form->Control(design.parent);
        EXPECT_EQ(GetParent(window), parent);
        EXPECT_EQ(InParent(window), Described(design.bounds));
        EXPECT_EQ(HasStyle(window, WS_VISIBLE), design.shown);
        EXPECT_EQ(HasStyle(window, WS_TABSTOP), design.tabStop);
        if (design.kind == ControlKind::Button || design.kind == ControlKind::StaticText ||
            design.kind == ControlKind::Edit) {
            EXPECT_EQ(AnsiText(window), design.text);
        }
        if (design.kind == ControlKind::Edit) {
            EXPECT_EQ(HasStyle(window, ES_PASSWORD), design.password);
        }
        if (design.kind == ControlKind::ComboBox) {
            std::vector<std::string> rows;
            for (int i = 0; i < SendMessageA(window, CB_GETCOUNT, 0, 0); ++i) {
                char row[64] = {};
                SendMessageA(window, CB_GETLBTEXT, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(row));
                rows.emplace_back(row);
            }
            EXPECT_EQ(rows, std::vector<std::string>(design.items.begin(), design.items.end()));
            EXPECT_EQ(SendMessageA(window, CB_GETCURSEL, 0, 0), design.itemIndex);
        }
        if (design.kind == ControlKind::RadioGroup) {
            std::vector<std::string> captions;
            for (const HWND button : form->RadioGroup1.Buttons()) {
                captions.push_back(AnsiText(button));
            }
            EXPECT_EQ(captions, std::vector<std::string>(design.items.begin(), design.items.end()));
            EXPECT_EQ(form->RadioGroup1.ItemIndex(), design.itemIndex);
        }
    }
    EXPECT_EQ(AnsiText(form->Handle()), kFormCaption);
    EXPECT_EQ(form->TabSet1.TabIndex(), 0);
}

TEST_F(FormDescriptionTest, StackingOrderIsTheDescriptionsReversed) {
    EXPECT_EQ(Stacking(form->Handle()),
              (std::vector<std::string>{"Button3", "ComboBox2", "Panel2", "Panel1", "TabSet1"}));
    EXPECT_EQ(Stacking(form->Panel1),
              (std::vector<std::string>{"Button1", "RadioGroup1", "ComboBox3", "ComboBox1"}));
    EXPECT_EQ(Stacking(form->Panel2),
              (std::vector<std::string>{"Button2", "Edit4", "StaticText9", "Edit3", "StaticText8",
                                        "Edit2", "StaticText7"}));
}

TEST_F(FormDescriptionTest, TabWalksTheShownPageThenClose) {
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE); // a page counts as shown once the window is
    EXPECT_EQ(TabStopNames(), (std::vector<std::string>{"Button1", "ComboBox1", "ComboBox3",
                                                        "RadioGroup1 item 1", "Button3"}));
    form->TabSet1.SetTabIndex(1);
    EXPECT_EQ(TabStopNames(),
              (std::vector<std::string>{"Edit2", "Edit3", "Edit4", "Button2", "Button3"}));
    EXPECT_FALSE(IsWindowVisible(form->Panel1));
    // No choice in the radio group: the group is no stop at all.
    form->TabSet1.SetTabIndex(0);
    form->RadioGroup1.SetItemIndex(-1);
    EXPECT_EQ(TabStopNames(),
              (std::vector<std::string>{"Button1", "ComboBox1", "ComboBox3", "Button3"}));
}

TEST_F(FormDescriptionTest, ControlColoursAsDescribed) {
    struct Row {
        const char* name;
        UINT message;
        HWND control;
        COLORREF face;
    };
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    ASSERT_TRUE(GetComboBoxInfo(form->ComboBox1, &parts));
    const Row rows[] = {
        {"edit field", WM_CTLCOLOREDIT, form->Edit3, kEditColour},
        {"list's field", WM_CTLCOLOREDIT, parts.hwndItem, kListColour},
        {"dropped list", WM_CTLCOLORLISTBOX, parts.hwndList, kListColour},
        {"label on a page", WM_CTLCOLORSTATIC, form->StaticText8, GetSysColor(COLOR_BTNFACE)},
        {"radio button", WM_CTLCOLORBTN, form->RadioGroup1.Buttons()[0],
         GetSysColor(COLOR_BTNFACE)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HDC dc = GetDC(row.control);
        SetBkColor(dc, RGB(1, 2, 3));
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessageA(form->Handle(), row.message, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(row.control)));
        EXPECT_EQ(GetBkColor(dc), row.face);
        LOGBRUSH fill{};
        ASSERT_NE(brush, nullptr);
        GetObjectA(brush, sizeof fill, &fill);
        EXPECT_EQ(fill.lbColor, row.face);
        ReleaseDC(row.control, dc);
    }
}

TEST_F(FormDescriptionTest, HintsOfTheEditsAfterTheFirstPaint) {
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    UpdateWindow(form->Handle());
    // The hints are made from a message that the first paint posts.
    HWND hints = nullptr;
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (!hints && GetTickCount64() < deadline) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        hints = FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr);
        while (hints && GetWindow(hints, GW_OWNER) != form->Handle()) {
            hints = FindWindowExA(nullptr, hints, TOOLTIPS_CLASSA, nullptr);
        }
        if (!hints) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        }
    }
    ASSERT_NE(hints, nullptr);
    int described = 0;
    for (const ControlDesign& design : kFormControls) {
        if (design.hint.empty()) {
            continue;
        }
        SCOPED_TRACE(std::string(design.name));
        ++described;
        char text[256] = {};
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.hwnd = form->Handle();
        tool.uId = reinterpret_cast<UINT_PTR>(form->Control(design.name));
        tool.lpszText = text;
        SendMessageA(hints, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
        EXPECT_EQ(std::string(text), design.hint);
    }
    EXPECT_EQ(SendMessageA(hints, TTM_GETTOOLCOUNT, 0, 0), described);
}
} // namespace
