#pragma once

// The launcher window as designed, which every front end builds and every window test checks:
// the window, its seventeen controls with their places at 96 dots per inch, texts, hints,
// colours and pages, the tab order, and the keys that change the page.

#include "launch/LaunchTables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A colour as the number the form stores, 0x00BBGGRR.
using ColourNumber = std::uint32_t;

// A rectangle in the parent's client area at 96 dots per inch.
struct FormRect {
    int left;
    int top;
    int width;
    int height;
};

// The rows of a list or a radio group.
struct ItemList {
    const std::string_view* first = nullptr;
    std::size_t count = 0;

    const std::string_view* begin() const { return first; }
    const std::string_view* end() const { return first + count; }
    std::size_t size() const { return count; }
};

template <std::size_t N> constexpr ItemList Items(const std::array<std::string_view, N>& rows) {
    return {rows.data(), N};
}

enum class ControlKind { Image, TabSet, Panel, ComboBox, RadioGroup, Button, StaticText, Edit };

struct ControlDesign {
    std::string_view name; // the control's name, as the tests and the README call it
    ControlKind kind;
    std::string_view parent;         // the panel that holds it; empty for the window itself
    FormRect bounds;                 // in its parent
    std::string_view text;           // a caption, or the design text of an edit
    std::string_view hint;           // shown while the pointer rests on it; empty for none
    std::string_view accessibleName; // what screen readers call it; empty for none
    ColourNumber colour = 0;         // the face of a list or an edit; 0 for the system's own
    bool shown = true;               // shown at design time (the second page is hidden)
    bool tabStop = false;            // a stop of the Tab key
    ItemList items{};                // the rows of a list or a radio group
    int itemIndex = -1;              // the row chosen at design time
    int columns = 1;                 // a radio group's columns
    int itemHeight = 0;              // a list's row height; 0 for the default
    bool password = false;           // an edit that shows its text as dots
};

// The window: borderless, its title the application's (the task bar shows it).
inline constexpr std::string_view kFormCaption = "Quorbel";
inline constexpr int kFormWidth = 240;
inline constexpr int kFormHeight = 165;
inline constexpr int kFormDesignLeft = 123; // replaced by the centred position when first shown
inline constexpr int kFormDesignTop = 86;
inline constexpr ColourNumber kFormColour = 43648; // #80AA00, where the picture does not reach

// The window's font: Tahoma (a sans-serif face where it is missing), 11 pixels high at 96 dots
// per inch, regular.
inline constexpr std::string_view kFontFace = "Tahoma";
inline constexpr int kFontPixels = 11;

inline constexpr ColourNumber kListColour = 52479;    // #FFCC00
inline constexpr ColourNumber kEditColour = 13408716; // #CC99CC

// The two columns of the resolution table, row for row.
inline constexpr std::array<std::string_view, kResolutions.size()> kResolutionLabels = [] {
    std::array<std::string_view, kResolutions.size()> labels{};
    for (std::size_t i = 0; i < kResolutions.size(); ++i)
        labels[i] = kResolutions[i].label;
    return labels;
}();
inline constexpr std::array<std::string_view, kResolutions.size()> kResolutionArguments = [] {
    std::array<std::string_view, kResolutions.size()> arguments{};
    for (std::size_t i = 0; i < kResolutions.size(); ++i)
        arguments[i] = kResolutions[i].argument;
    return arguments;
}();

// The pages of the tab strip, in its order, and the panel that each one shows.
struct PageDesign {
    std::string_view caption;
    std::string_view panel;
};
inline constexpr std::array<PageDesign, 2> kPages{{
    {"Game options", "Panel1"},
    {"Server options", "Panel2"},
}};

// The controls in the order of creation in the classic form: a later one lies above an earlier
// one where they overlap.
inline constexpr std::array<ControlDesign, 17> kFormControls{{
    {"Image1", ControlKind::Image, "", {0, 0, 240, 165}, "", "", ""},
    {"TabSet1", ControlKind::TabSet, "", {10, 10, 220, 145}, "", "", "Pages"},
    {"Panel1", ControlKind::Panel, "", {10, 34, 220, 121}, "", "", "Game options"},
    {"Panel2", ControlKind::Panel, "", {10, 34, 220, 121}, "", "", "Server options", 0, false},
    // The argument column of the resolution list, row for row: data, never shown or focused.
    {"ComboBox2",
     ControlKind::ComboBox,
     "",
     {19, 123, 26, 21},
     "",
     "",
     "",
     0,
     false,
     false,
     Items(kResolutionArguments),
     2},
    {"Button3", ControlKind::Button, "", {54, 124, 75, 25}, "Close", "", "Close", 0, true, true},
    // The page "Game options".
    {"ComboBox1",
     ControlKind::ComboBox,
     "Panel1",
     {8, 5, 204, 21},
     "",
     "",
     "Resolution",
     kListColour,
     true,
     true,
     Items(kResolutionLabels),
     2,
     1,
     13},
    {"ComboBox3",
     ControlKind::ComboBox,
     "Panel1",
     {8, 32, 204, 21},
     "",
     "",
     "Detail level",
     kListColour,
     true,
     true,
     Items(kDetailLevels),
     2,
     1,
     13},
    {"RadioGroup1",
     ControlKind::RadioGroup,
     "Panel1",
     {8, 51, 204, 34},
     "",
     "",
     "Window mode",
     0,
     true,
     false,
     Items(kWindowModes),
     1,
     2},
    {"Button1",
     ControlKind::Button,
     "Panel1",
     {122, 90, 90, 25},
     "Start the game",
     "",
     "Start the game",
     0,
     true,
     true},
    // The page "Server options".
    {"StaticText7", ControlKind::StaticText, "Panel2", {6, 8, 31, 17}, "Name", "", ""},
    {"Edit2",
     ControlKind::Edit,
     "Panel2",
     {58, 5, 153, 21},
     "My Quorbel Server",
     "A brief description for your server. It will show in the server browser",
     "Server name",
     kEditColour,
     true,
     true},
    {"StaticText8", ControlKind::StaticText, "Panel2", {6, 34, 50, 17}, "Password", "", ""},
    {"Edit3",
     ControlKind::Edit,
     "Panel2",
     {58, 32, 153, 21},
     "",
     "The server's master password",
     "Password",
     kEditColour,
     true,
     true,
     {},
     -1,
     1,
     0,
     true},
    {"StaticText9", ControlKind::StaticText, "Panel2", {6, 60, 39, 17}, "Players", "", ""},
    {"Edit4",
     ControlKind::Edit,
     "Panel2",
     {58, 59, 153, 21},
     "4",
     "The maximum number of players the server will support",
     "Players",
     kEditColour,
     true,
     true},
    {"Button2",
     ControlKind::Button,
     "Panel2",
     {122, 90, 90, 25},
     "Start the server",
     "",
     "Start the server",
     0,
     true,
     true},
}};

// The order in which Tab walks the controls: each page's own, then "Close". A control on the
// hidden page is passed over, and the radio group is a stop through its chosen button only.
inline constexpr std::array<std::string_view, 9> kTabOrder{
    "Button1", "ComboBox1", "ComboBox3", "RadioGroup1", "Edit2",
    "Edit3",   "Edit4",     "Button2",   "Button3",
};

// The design of the control called `name`; nullptr for a name the form does not have.
constexpr const ControlDesign* FindControl(std::string_view name) {
    for (const ControlDesign& control : kFormControls) {
        if (control.name == name)
            return &control;
    }
    return nullptr;
}

// What a screen reader reads out after a control's name: its hint, the best word on what the
// field is for; empty where the control has none.
constexpr std::string_view AccessibleDescription(const ControlDesign& control) {
    return control.hint;
}

// The control that takes the keyboard focus when page `page` of kPages is shown, by the keyboard
// or by the mouse: the first control of that page in the Tab key's walk.
constexpr std::string_view FirstFocusOfPage(std::size_t page) {
    for (const std::string_view name : kTabOrder) {
        if (const ControlDesign* control = FindControl(name);
            control != nullptr && page < kPages.size() && control->parent == kPages[page].panel)
            return name;
    }
    return {};
}
