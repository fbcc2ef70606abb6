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

    constexpr const std::string_view* begin() const { return first; }
    constexpr const std::string_view* end() const { return first + count; }
    constexpr std::size_t size() const { return count; }
};

enum class ControlKind { Image, TabSet, Panel, ComboBox, RadioGroup, Button, StaticText, Edit };

// One control of the form. A row of kFormControls starts from its kind and name (Button("Button1"))
// and adds only what differs from the defaults, each by name: .On(panel) .At(left, top, width,
// height) .Text() .Hint() .ReadAs() .Colour() .Hidden() .TabStop() .Items() .ItemIndex()
// .Columns() .ItemHeight() .Password().
struct ControlDesign {
    std::string_view name; // the control's name, as the form and the tests call it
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

    constexpr ControlDesign On(std::string_view panel) const {
        ControlDesign c = *this;
        c.parent = panel;
        return c;
    }
    constexpr ControlDesign At(int left, int top, int width, int height) const {
        ControlDesign c = *this;
        c.bounds = {left, top, width, height};
        return c;
    }
    constexpr ControlDesign Text(std::string_view value) const {
        ControlDesign c = *this;
        c.text = value;
        return c;
    }
    constexpr ControlDesign Hint(std::string_view value) const {
        ControlDesign c = *this;
        c.hint = value;
        return c;
    }
    constexpr ControlDesign ReadAs(std::string_view value) const {
        ControlDesign c = *this;
        c.accessibleName = value;
        return c;
    }
    constexpr ControlDesign Colour(ColourNumber value) const {
        ControlDesign c = *this;
        c.colour = value;
        return c;
    }
    constexpr ControlDesign Hidden() const {
        ControlDesign c = *this;
        c.shown = false;
        return c;
    }
    constexpr ControlDesign TabStop() const {
        ControlDesign c = *this;
        c.tabStop = true;
        return c;
    }
    template <std::size_t N>
    constexpr ControlDesign Items(const std::array<std::string_view, N>& rows) const {
        ControlDesign c = *this;
        c.items = {rows.data(), N};
        return c;
    }
    constexpr ControlDesign ItemIndex(int value) const {
        ControlDesign c = *this;
        c.itemIndex = value;
        return c;
    }
    constexpr ControlDesign Columns(int value) const {
        ControlDesign c = *this;
        c.columns = value;
        return c;
    }
    constexpr ControlDesign ItemHeight(int value) const {
        ControlDesign c = *this;
        c.itemHeight = value;
        return c;
    }
    constexpr ControlDesign Password() const {
        ControlDesign c = *this;
        c.password = true;
        return c;
    }
};

// The start of each row: a control of one kind, called `name`, on the window, with no place yet.
constexpr ControlDesign Image(std::string_view name) {
    return {name, ControlKind::Image, {}, {}, {}, {}, {}};
}
constexpr ControlDesign TabSet(std::string_view name) {
    return {name, ControlKind::TabSet, {}, {}, {}, {}, {}};
}
constexpr ControlDesign Panel(std::string_view name) {
    return {name, ControlKind::Panel, {}, {}, {}, {}, {}};
}
constexpr ControlDesign ComboBox(std::string_view name) {
    return {name, ControlKind::ComboBox, {}, {}, {}, {}, {}};
}
constexpr ControlDesign RadioGroup(std::string_view name) {
    return {name, ControlKind::RadioGroup, {}, {}, {}, {}, {}};
}
constexpr ControlDesign Button(std::string_view name) {
    return {name, ControlKind::Button, {}, {}, {}, {}, {}};
}
constexpr ControlDesign StaticText(std::string_view name) {
    return {name, ControlKind::StaticText, {}, {}, {}, {}, {}};
}
constexpr ControlDesign Edit(std::string_view name) {
    return {name, ControlKind::Edit, {}, {}, {}, {}, {}};
}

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
    // clang-format off
    Image("Image1").At(0, 0, 240, 165),
    TabSet("TabSet1").At(10, 10, 220, 145).ReadAs("Pages"),
    Panel("Panel1").At(10, 34, 220, 121).ReadAs("Game options"),
    Panel("Panel2").At(10, 34, 220, 121).ReadAs("Server options").Hidden(),
    // The argument column of the resolution list, row for row: data, never shown or focused.
    ComboBox("ComboBox2").At(19, 123, 26, 21).Hidden().Items(kResolutionArguments).ItemIndex(2),
    Button("Button3").At(54, 124, 75, 25).Text("Close").ReadAs("Close").TabStop(),
    // The page "Game options".
    ComboBox("ComboBox1").On("Panel1").At(8, 5, 204, 21).ReadAs("Resolution").Colour(kListColour)
        .TabStop().Items(kResolutionLabels).ItemIndex(2).ItemHeight(13),
    ComboBox("ComboBox3").On("Panel1").At(8, 32, 204, 21).ReadAs("Detail level").Colour(kListColour)
        .TabStop().Items(kDetailLevels).ItemIndex(2).ItemHeight(13),
    RadioGroup("RadioGroup1").On("Panel1").At(8, 51, 204, 34).ReadAs("Window mode")
        .Items(kWindowModes).ItemIndex(1).Columns(2),
    Button("Button1").On("Panel1").At(122, 90, 90, 25).Text("Start the game")
        .ReadAs("Start the game").TabStop(),
    // The page "Server options".
    StaticText("StaticText7").On("Panel2").At(6, 8, 31, 17).Text("Name"),
    Edit("Edit2").On("Panel2").At(58, 5, 153, 21).Text("My Quorbel Server")
        .Hint("A brief description for your server. It will show in the server browser")
        .ReadAs("Server name").Colour(kEditColour).TabStop(),
    StaticText("StaticText8").On("Panel2").At(6, 34, 50, 17).Text("Password"),
    Edit("Edit3").On("Panel2").At(58, 32, 153, 21).Hint("The server's master password")
        .ReadAs("Password").Colour(kEditColour).TabStop().Password(),
    StaticText("StaticText9").On("Panel2").At(6, 60, 39, 17).Text("Players"),
    Edit("Edit4").On("Panel2").At(58, 59, 153, 21).Text("4")
        .Hint("The maximum number of players the server will support")
        .ReadAs("Players").Colour(kEditColour).TabStop(),
    Button("Button2").On("Panel2").At(122, 90, 90, 25).Text("Start the server")
        .ReadAs("Start the server").TabStop(),
    // clang-format on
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

// The design holds together, checked as the program is built: each control has a name of its own
// and lies within its parent, a panel made before it; a chosen row is one of its rows; the pages
// show panels; the Tab key's walk names the tab stops, each once, and the radio group; each page
// has a control that takes the focus; and the resolution lists follow kResolutions row for row.
namespace form_design_checks {

constexpr bool NamesAreOwn() {
    for (std::size_t i = 0; i < kFormControls.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (kFormControls[i].name == kFormControls[j].name)
                return false;
        }
    }
    return true;
}

constexpr bool WithinParentsMadeBefore() {
    for (const ControlDesign& control : kFormControls) {
        int width = kFormWidth;
        int height = kFormHeight;
        if (!control.parent.empty()) {
            const ControlDesign* parent = FindControl(control.parent);
            if (parent == nullptr || parent->kind != ControlKind::Panel || parent >= &control)
                return false;
            width = parent->bounds.width;
            height = parent->bounds.height;
        }
        const FormRect& r = control.bounds;
        if (r.left < 0 || r.top < 0 || r.width <= 0 || r.height <= 0 || r.left + r.width > width ||
            r.top + r.height > height)
            return false;
    }
    return true;
}

constexpr bool ChosenRowsExist() {
    for (const ControlDesign& control : kFormControls) {
        if (control.items.size() > 0 &&
            (control.itemIndex < 0 || control.itemIndex >= static_cast<int>(control.items.size())))
            return false;
    }
    return true;
}

constexpr bool PagesShowPanels() {
    for (const PageDesign& page : kPages) {
        const ControlDesign* panel = FindControl(page.panel);
        if (panel == nullptr || panel->kind != ControlKind::Panel)
            return false;
    }
    return true;
}

constexpr std::size_t TimesInTabOrder(std::string_view name) {
    std::size_t times = 0;
    for (const std::string_view stop : kTabOrder)
        times += stop == name ? 1 : 0;
    return times;
}

constexpr bool TabOrderNamesTheStops() {
    for (const std::string_view name : kTabOrder) {
        const ControlDesign* control = FindControl(name);
        if (control == nullptr || control->tabStop == (control->kind == ControlKind::RadioGroup))
            return false;
    }
    for (const ControlDesign& control : kFormControls) {
        const bool walked = control.tabStop || control.kind == ControlKind::RadioGroup;
        if (TimesInTabOrder(control.name) != (walked ? 1 : 0))
            return false;
    }
    return true;
}

constexpr bool EveryPageHasAFirstFocus() {
    for (std::size_t page = 0; page < kPages.size(); ++page) {
        if (FindControl(FirstFocusOfPage(page)) == nullptr)
            return false;
    }
    return true;
}

constexpr bool ResolutionListsFollowTheTable() {
    const ItemList labels = FindControl("ComboBox1")->items;
    const ItemList arguments = FindControl("ComboBox2")->items;
    if (labels.size() != kResolutions.size() || arguments.size() != kResolutions.size())
        return false;
    for (std::size_t i = 0; i < kResolutions.size(); ++i) {
        if (labels.begin()[i] != kResolutions[i].label ||
            arguments.begin()[i] != kResolutions[i].argument)
            return false;
    }
    return true;
}

} // namespace form_design_checks

static_assert(form_design_checks::NamesAreOwn(), "two controls share a name");
static_assert(form_design_checks::WithinParentsMadeBefore(),
              "a control lies outside its parent, or its parent is no panel made before it");
static_assert(form_design_checks::ChosenRowsExist(), "a list or a group chooses a missing row");
static_assert(form_design_checks::PagesShowPanels(), "a page shows no panel");
static_assert(form_design_checks::TabOrderNamesTheStops(),
              "kTabOrder and the controls' tab stops disagree");
static_assert(form_design_checks::EveryPageHasAFirstFocus(),
              "a page has no control to take the focus");
static_assert(form_design_checks::ResolutionListsFollowTheTable(),
              "the resolution lists differ from kResolutions");
