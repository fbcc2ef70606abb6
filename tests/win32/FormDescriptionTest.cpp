// The launcher window as built: each control where and as the player meets it (held against a copy
// written apart from the form's description, tests/support/ExpectedForm.h), the stacking order
// within each parent the description's reversed, Tab's order on each page, the colours that the
// window answers for its controls, the hints that it adds after its first paint, what its
// accessible objects tell a screen reader, and the focus after a page switch.

#include "launch/FormDesign.h"
#include "tests/support/ExpectedForm.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/TemporaryDirectory.h"
#include "win32/Unit1.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <memory>
#include <oleacc.h>
#include <string>
#include <vector>

namespace {
std::string AnsiText(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// A window's rectangle in the client area of `window`, as left, top, width and height.
std::string InWindow(HWND control, HWND window) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

std::string Expected(const ExpectedControl& c) {
    return std::to_string(c.left) + "," + std::to_string(c.top) + " " + std::to_string(c.width) +
           "x" + std::to_string(c.height);
}

// Whether `control` shows once its window does: it and each of its parents up to `window` has
// the visible style.
bool SeenIn(HWND control, HWND window) {
    for (HWND w = control; w && w != window; w = GetParent(w)) {
        if ((GetWindowLongPtrA(w, GWL_STYLE) & WS_VISIBLE) == 0) {
            return false;
        }
    }
    return true;
}

std::string ClassName(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::vector<std::string> ListRows(HWND list) {
    std::vector<std::string> rows;
    for (int i = 0; i < SendMessageA(list, CB_GETCOUNT, 0, 0); ++i) {
        char row[64] = {};
        SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row));
        rows.emplace_back(row);
    }
    return rows;
}

bool HasStyle(HWND window, LONG_PTR style) {
    return (GetWindowLongPtrA(window, GWL_STYLE) & style) != 0;
}

// A window's accessible object, as a screen reader gets it (here from the window's own thread),
// and what it says of itself or of its element `child`.
class Accessible {
public:
    explicit Accessible(HWND window) {
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object_));
    }
    ~Accessible() {
        if (object_) {
            object_->Release();
        }
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    IAccessible* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    static VARIANT Child(LONG id) {
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = id;
        return child;
    }
    std::string Name(LONG child = CHILDID_SELF) const {
        BSTR text = nullptr;
        const HRESULT result = object_->get_accName(Child(child), &text);
        return Taken(result, text);
    }
    std::string Description() const {
        BSTR text = nullptr;
        const HRESULT result = object_->get_accDescription(Child(CHILDID_SELF), &text);
        return Taken(result, text);
    }
    LONG Role(LONG child = CHILDID_SELF) const {
        VARIANT role{};
        return SUCCEEDED(object_->get_accRole(Child(child), &role)) && role.vt == VT_I4 ? role.lVal
                                                                                        : -1;
    }
    LONG State(LONG child = CHILDID_SELF) const {
        VARIANT state{};
        return SUCCEEDED(object_->get_accState(Child(child), &state)) && state.vt == VT_I4
                   ? state.lVal
                   : -1;
    }

private:
    static std::string Taken(HRESULT result, BSTR text) {
        std::string taken;
        for (UINT i = 0; SUCCEEDED(result) && text && i < SysStringLen(text); ++i) {
            taken += static_cast<char>(text[i]);
        }
        SysFreeString(text);
        return taken;
    }

    IAccessible* object_ = nullptr;
};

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
            for (const ExpectedControl& expected : kExpectedControls) {
                if (form->Control(expected.name) == child) {
                    name = expected.name;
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
            for (const ExpectedControl& expected : kExpectedControls) {
                if (form->Control(expected.name) == stop) {
                    name = expected.name;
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

// The member of each name is that control, of its window class, at its place in the window, seen
// on its page only, with its text and its tab stop; the picture is drawn on the window itself.
TEST_F(FormDescriptionTest, EveryControlWhereThePlayerMeetsIt) {
    const std::pair<std::string_view, HWND> members[] = {
        {"TabSet1", form->TabSet1.Handle()},
        {"Panel1", form->Panel1},
        {"ComboBox1", form->ComboBox1},
        {"ComboBox3", form->ComboBox3},
        {"RadioGroup1", form->RadioGroup1.Handle()},
        {"Button1", form->Button1},
        {"Panel2", form->Panel2},
        {"StaticText7", form->StaticText7},
        {"Edit2", form->Edit2},
        {"StaticText8", form->StaticText8},
        {"Edit3", form->Edit3},
        {"StaticText9", form->StaticText9},
        {"Edit4", form->Edit4},
        {"Button2", form->Button2},
        {"ComboBox2", form->ComboBox2},
        {"Button3", form->Button3},
    };
    const std::pair<std::string_view, const char*> classes[] = {
        {"ComboBox", "ComboBox"}, {"Button", "Button"}, {"StaticText", "Static"}, {"Edit", "Edit"}};
    for (const ExpectedControl& expected : kExpectedControls) {
        SCOPED_TRACE(expected.name);
        const std::string_view kind = expected.kind;
        if (kind == "Image") {
            EXPECT_EQ(form->Control(expected.name), nullptr);
            const RECT& r = form->Image1.Bounds();
            EXPECT_EQ(std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                          std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top),
                      Expected(expected));
            continue;
        }
        HWND window = nullptr;
        for (const auto& [name, member] : members) {
            if (name == expected.name) {
                window = member;
            }
        }
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(form->Control(expected.name), window);
        for (const auto& [classKind, className] : classes) {
            if (classKind == kind) {
                EXPECT_STRCASEEQ(ClassName(window).c_str(), className);
            }
        }
        EXPECT_EQ(InWindow(window, form->Handle()), Expected(expected));
        for (const int page : {1, 0}) {
            form->TabSet1.SetTabIndex(page);
            EXPECT_EQ(SeenIn(window, form->Handle()),
                      expected.page == kOnEveryPage || expected.page == page)
                << "page " << page;
        }
        EXPECT_EQ(HasStyle(window, WS_TABSTOP), expected.tabStop);
        if (kind == "RadioGroup") {
            EXPECT_EQ(AnsiText(form->RadioGroup1.Buttons().at(
                          static_cast<std::size_t>(form->RadioGroup1.ItemIndex()))),
                      expected.text);
        } else {
            EXPECT_EQ(AnsiText(window), expected.text);
        }
    }
    EXPECT_EQ(HasStyle(form->Edit2, ES_PASSWORD), false);
    EXPECT_EQ(HasStyle(form->Edit3, ES_PASSWORD), true);
    EXPECT_EQ(HasStyle(form->Edit4, ES_PASSWORD), false);
    EXPECT_EQ(AnsiText(form->Handle()), "Quorbel");
    EXPECT_EQ(form->TabSet1.TabIndex(), 0);
    EXPECT_EQ(form->TabSet1.Tabs(), (std::vector<std::string>{"Game options", "Server options"}));
}

// The lists and the radio group show the launch tables row for row, which the settings' numbers
// count in.
TEST_F(FormDescriptionTest, ListsShowTheLaunchTables) {
    std::vector<std::string> labels;
    std::vector<std::string> arguments;
    for (const ResolutionRow& row : kResolutions) {
        labels.emplace_back(row.label);
        arguments.emplace_back(row.argument);
    }
    EXPECT_EQ(ListRows(form->ComboBox1), labels);
    EXPECT_EQ(ListRows(form->ComboBox2), arguments);
    EXPECT_EQ(ListRows(form->ComboBox3),
              std::vector<std::string>(kDetailLevels.begin(), kDetailLevels.end()));
    std::vector<std::string> captions;
    for (const HWND button : form->RadioGroup1.Buttons()) {
        captions.push_back(AnsiText(button));
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Windowed", "Fullscreen"}));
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

// Each control is read out by its described name and role, with its hint as description, whatever
// the order in which the controls were made and whichever label lies before them; a list's edit
// field by the list's name. The password field is protected and keeps its text to itself.
TEST_F(FormDescriptionTest, ScreenReadersHearTheDescribedNames) {
    const std::pair<std::string_view, LONG> roles[] = {
        {"TabSet", ROLE_SYSTEM_PAGETABLIST}, {"Panel", ROLE_SYSTEM_PROPERTYPAGE},
        {"ComboBox", ROLE_SYSTEM_COMBOBOX},  {"RadioGroup", ROLE_SYSTEM_GROUPING},
        {"Button", ROLE_SYSTEM_PUSHBUTTON},  {"StaticText", ROLE_SYSTEM_STATICTEXT},
        {"Edit", ROLE_SYSTEM_TEXT},
    };
    for (const auto& [kind, role] : roles) {
        for (const ExpectedControl& expected : kExpectedControls) {
            if (expected.kind != kind || expected.page == kNeverSeen) {
                continue;
            }
            SCOPED_TRACE(expected.name);
            const Accessible object(form->Control(expected.name));
            ASSERT_TRUE(object);
            EXPECT_EQ(object.Name(), *expected.readAs ? expected.readAs : expected.text);
            EXPECT_EQ(object.Description(), expected.hint);
            EXPECT_EQ(object.Role(), role);
            if (kind == "ComboBox") {
                COMBOBOXINFO parts{};
                parts.cbSize = sizeof parts;
                ASSERT_TRUE(GetComboBoxInfo(form->Control(expected.name), &parts));
                const Accessible field(parts.hwndItem);
                EXPECT_EQ(field.Name(), expected.readAs);
                EXPECT_EQ(field.Role(), ROLE_SYSTEM_TEXT);
            }
        }
    }
    const Accessible window(form->Handle());
    EXPECT_EQ(window.Name(), kFormCaption);
    for (std::size_t i = 0; i < form->RadioGroup1.Buttons().size(); ++i) {
        const Accessible choice(form->RadioGroup1.Buttons()[i]);
        EXPECT_EQ(choice.Name(), AnsiText(form->RadioGroup1.Buttons()[i]));
        EXPECT_EQ(choice.Role(), ROLE_SYSTEM_RADIOBUTTON);
        EXPECT_EQ((choice.State() & STATE_SYSTEM_CHECKED) != 0,
                  form->RadioGroup1.ItemIndex() == static_cast<int>(i));
    }

    SetWindowTextA(form->Edit3, "secret");
    const Accessible password(form->Edit3);
    EXPECT_NE(password.State() & STATE_SYSTEM_PROTECTED, 0);
    BSTR value = nullptr;
    EXPECT_EQ(password->get_accValue(Accessible::Child(CHILDID_SELF), &value), E_ACCESSDENIED);
    EXPECT_EQ(value, nullptr);
}

// The tab strip is a list of page tabs named by their captions, the selected one marked; a screen
// reader's default action on a tab switches to its page, and the focus goes to the page's first
// control. The window's objects hold the shown page only.
TEST_F(FormDescriptionTest, TabStripReadAsPageTabs) {
    ShowWindow(form->Handle(), SW_SHOW);
    const Accessible strip(form->TabSet1.Handle());
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip.Role(), ROLE_SYSTEM_PAGETABLIST);
    LONG count = 0;
    ASSERT_EQ(strip->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, static_cast<LONG>(kPages.size()));
    const auto pageShown = [&](std::size_t shown) {
        for (std::size_t page = 0; page < kPages.size(); ++page) {
            SCOPED_TRACE(std::string(kPages[page].caption));
            const LONG tab = static_cast<LONG>(page + 1);
            EXPECT_EQ(strip.Name(tab), kPages[page].caption);
            EXPECT_EQ(strip.Role(tab), ROLE_SYSTEM_PAGETAB);
            EXPECT_EQ((strip.State(tab) & STATE_SYSTEM_SELECTED) != 0, page == shown);
        }
        VARIANT children[4] = {};
        LONG obtained = 0;
        const Accessible window(form->Handle());
        ASSERT_TRUE(SUCCEEDED(AccessibleChildren(window.operator->(), 0, 4, children, &obtained)));
        std::vector<std::string> names;
        for (LONG i = 0; i < obtained; ++i) {
            IAccessible* child = nullptr;
            if (children[i].vt == VT_DISPATCH &&
                SUCCEEDED(children[i].pdispVal->QueryInterface(__uuidof(IAccessible),
                                                               reinterpret_cast<void**>(&child)))) {
                BSTR text = nullptr;
                child->get_accName(Accessible::Child(CHILDID_SELF), &text);
                names.emplace_back(text ? std::string(text, text + SysStringLen(text)) : "");
                SysFreeString(text);
                child->Release();
            }
            VariantClear(&children[i]);
        }
        EXPECT_EQ(names,
                  (std::vector<std::string>{"Pages", std::string(kPages[shown].caption), "Close"}));
        EXPECT_EQ(GetFocus(), form->Control(FirstFocusOfPage(shown)));
    };
    SetFocus(form->Control("Button3"));
    ASSERT_EQ(strip->accDoDefaultAction(Accessible::Child(2)), S_OK);
    EXPECT_EQ(form->TabSet1.TabIndex(), 1);
    pageShown(1);
    ASSERT_EQ(strip->accDoDefaultAction(Accessible::Child(1)), S_OK);
    pageShown(0);
}

// A screen reader's default action on a radio button checks it, as a click does; the action comes
// after the reader's call has returned.
TEST_F(FormDescriptionTest, DefaultActionChecksARadioButton) {
    ShowWindow(form->Handle(), SW_SHOW);
    ASSERT_EQ(form->RadioGroup1.ItemIndex(), 1);
    const Accessible windowed(form->RadioGroup1.Buttons()[0]);
    ASSERT_TRUE(windowed);
    ASSERT_EQ(windowed->accDoDefaultAction(Accessible::Child(CHILDID_SELF)), S_OK);
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (form->RadioGroup1.ItemIndex() != 0 && GetTickCount64() < deadline) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        if (form->RadioGroup1.ItemIndex() != 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        }
    }
    EXPECT_EQ(form->RadioGroup1.ItemIndex(), 0);
    EXPECT_NE(windowed.State() & STATE_SYSTEM_CHECKED, 0);
}

// A screen reader may hold on to objects after the window has gone: each call then fails, and none
// reaches the form that is no more.
TEST_F(FormDescriptionTest, ObjectsKeptAfterTheWindowFail) {
    const Accessible window(form->Handle());
    const Accessible strip(form->TabSet1.Handle());
    ASSERT_TRUE(window && strip);
    LONG count = 0;
    ASSERT_EQ(window->get_accChildCount(&count), S_OK);
    form.reset();
    EXPECT_EQ(window->get_accChildCount(&count), E_FAIL);
    EXPECT_EQ(window.Name(), "");
    EXPECT_EQ(strip->accDoDefaultAction(Accessible::Child(2)), E_FAIL);
    VARIANT focus{};
    EXPECT_EQ(window->get_accFocus(&focus), E_FAIL);
}

// Every page switch leaves the focus on the new page's first control, the server's name with its
// whole text selected, so that typing replaces it.
TEST_F(FormDescriptionTest, PageSwitchFocusesThePagesFirstControl) {
    ShowWindow(form->Handle(), SW_SHOW);
    SetFocus(form->Button3);
    for (const int page : {1, 0, 1}) {
        SCOPED_TRACE(page);
        form->TabSet1.SetTabIndex(page);
        EXPECT_EQ(GetFocus(), form->Control(FirstFocusOfPage(static_cast<std::size_t>(page))));
    }
    DWORD start = 1;
    DWORD end = 0;
    SendMessageA(form->Edit2, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthA(form->Edit2)));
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
    for (const ExpectedControl& expected : kExpectedControls) {
        if (*expected.hint == '\0') {
            continue;
        }
        SCOPED_TRACE(expected.name);
        ++described;
        char text[256] = {};
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.hwnd = form->Handle();
        tool.uId = reinterpret_cast<UINT_PTR>(form->Control(expected.name));
        tool.lpszText = text;
        SendMessageA(hints, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
        EXPECT_EQ(std::string(text), expected.hint);
    }
    EXPECT_EQ(SendMessageA(hints, TTM_GETTOOLCOUNT, 0, 0), described);
}
} // namespace
