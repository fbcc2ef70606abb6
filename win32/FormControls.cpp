// The window's controls, made from the form's description, and the members that name them.

#include "win32/Unit1.h"

#include "launch/Exception.h"
#include "launch/windows/CodePageText.h"
#include "win32/ErrorDisplay.h"
#include "win32/Guarded.h"
#include "win32/controls/CodePageEdit.h"
#include "win32/controls/ComboBox.h"
#include "win32/controls/Container.h"

#include <cstddef>
#include <string>
#include <utility>

namespace {
// Control ids, for the commands that the controls send: each described control's own from its
// place in the description (the radio buttons' start at kFirstRadioId).
constexpr int kFirstControlId = 101;
// Rows that a dropped list shows at the most.
constexpr int kListRows = 8;

// The members that name the controls with windows of their own, by the controls' names.
constexpr std::pair<std::string_view, HWND TForm1::*> kNamedWindows[] = {
    {"Panel1", &TForm1::Panel1},       {"ComboBox1", &TForm1::ComboBox1},
    {"ComboBox3", &TForm1::ComboBox3}, {"Button1", &TForm1::Button1},
    {"Panel2", &TForm1::Panel2},       {"StaticText7", &TForm1::StaticText7},
    {"Edit2", &TForm1::Edit2},         {"StaticText8", &TForm1::StaticText8},
    {"Edit3", &TForm1::Edit3},         {"StaticText9", &TForm1::StaticText9},
    {"Edit4", &TForm1::Edit4},         {"Button2", &TForm1::Button2},
    {"ComboBox2", &TForm1::ComboBox2}, {"Button3", &TForm1::Button3},
};

HWND Check(HWND control) {
    if (!control) {
        throw Exception("The window's controls cannot be made");
    }
    return control;
}

DesignRect Place(const FormRect& bounds, const Scale& scale) {
    return Place(bounds.left, bounds.top, bounds.width, bounds.height, scale);
}

std::vector<std::string_view> Rows(const ItemList& items) {
    return std::vector<std::string_view>(items.begin(), items.end());
}

// The error box's text when the field `label` refuses a character that the ANSI code page lacks,
// which `destinations` would get in another's place.
std::string CodePageRefusal(std::string_view label, std::string_view destinations,
                            std::wstring_view character) {
    return "\"" + std::string(label) + "\" cannot take the character " + CodePointName(character) +
           ", which this system's code page (" + std::to_string(GetACP()) +
           ") does not have: " + std::string(destinations) +
           " would get another character in its place. The field keeps its text as it was";
}
} // namespace

void TForm1::CreateControls(HINSTANCE instance) {
    // Windows puts each new control below those made before it (a dialog's order), so the
    // controls are made from the last described to the first: each one before those it lies
    // above where they overlap ("Close" over the pages, the pages over the tab strip, the radio
    // group over the last rows of the detail list). The focus moves in an order of its own
    // (TabStops), and screen readers meet them in reading order (MakeAccessible).
    CreateChildren("", window_, instance);
    TabSet1.SetTabIndex(0);
    MakeAccessible();
    // The tab strip's handler comes after its first tab is selected, so that selecting it raises
    // no change.
    TabSet1.OnChange = [this](int NewTab, bool& AllowChange) {
        Guarded([&] { TabSet1Change(NewTab, AllowChange); });
    };
}

void TForm1::CreateChildren(std::string_view parent, HWND parentWindow, HINSTANCE instance) {
    for (std::size_t i = kFormControls.size(); i-- > 0;) {
        const ControlDesign& design = kFormControls[i];
        if (design.parent != parent) {
            continue;
        }
        const HWND made =
            CreateControl(design, kFirstControlId + static_cast<int>(i), parentWindow, instance);
        for (const auto& [name, member] : kNamedWindows) {
            if (name == design.name) {
                this->*member = made;
            }
        }
        made_.push_back(MadeControl{&design, made});
        if (design.colour != 0) {
            colours_.Add(made, design.kind, design.colour);
        }
        if (design.kind == ControlKind::Panel) {
            CreateChildren(design.name, made, instance); // a page and what it holds
        }
    }
}

HWND TForm1::CreateControl(const ControlDesign& design, int id, HWND parent, HINSTANCE instance) {
    const Scale& S = scale_;
    // Each control's rectangle at 96 dots per inch is kept, to lay it out again for another
    // density.
    const DesignRect placed = Place(design.bounds, S);
    const DWORD shown = design.shown ? WS_VISIBLE : 0;
    const DWORD tabStop = design.tabStop ? WS_TABSTOP : 0;
    const auto plain = [&](const char* kind, DWORD style, DWORD extendedStyle) {
        const RECT& r = placed;
        const std::string text(design.text);
        const HWND made = Check(CreateWindowExA(
            extendedStyle, kind, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | shown | tabStop | style,
            r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr));
        SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        layout_.Add(made, placed.design);
        return made;
    };
    switch (design.kind) {
    case ControlKind::Image:
        Image1.SetBounds(placed);
        layout_.Add([this, placed](const Scale& scale, HFONT) {
            Image1.SetBounds(Place(placed.design, scale)); // the picture keeps its own pixels
        });
        Image1.LoadPicture(instance, "BACKGROUND");
        return nullptr;
    case ControlKind::TabSet: {
        std::vector<std::string> captions;
        for (const PageDesign& page : kPages) {
            captions.emplace_back(page.caption);
        }
        TabSet1.Create(parent, placed, font_, S, std::move(captions));
        layout_.Add([this, placed](const Scale& scale, HFONT font) {
            TabSet1.LayOut(Place(placed.design, scale), font, scale);
        });
        return TabSet1.Handle();
    }
    case ControlKind::Panel: {
        const HWND panel = CreatePanel(parent, placed, design.shown);
        layout_.Add(panel, placed.design);
        return panel;
    }
    case ControlKind::ComboBox: {
        if (!design.shown) {
            // A list never shown holds data only, never focused. A simple combo box keeps its
            // list inside itself, so it needs no pop-up window of its own.
            const HWND data = plain("COMBOBOX", CBS_SIMPLE | CBS_AUTOHSCROLL | WS_DISABLED, 0);
            for (const std::string_view row : design.items) {
                const std::string text(row);
                SendMessageA(data, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            }
            SetComboItemIndex(data, design.itemIndex);
            return data;
        }
        const int itemHeight = design.itemHeight;
        const HWND combo = CreateComboBox(parent, id, placed, font_, kListRows, S(itemHeight),
                                          Rows(design.items), true);
        SetComboItemIndex(combo, design.itemIndex);
        layout_.Add([combo, placed, itemHeight](const Scale& scale, HFONT font) {
            LayOutComboBox(combo, Place(placed.design, scale), font, kListRows, scale(itemHeight));
        });
        return combo;
    }
    case ControlKind::RadioGroup:
        RadioGroup1.Create(parent, placed, font_, S, kFirstRadioId, Rows(design.items));
        layout_.Add([this, placed](const Scale& scale, HFONT font) {
            RadioGroup1.LayOut(Place(placed.design, scale), font, scale);
        });
        RadioGroup1.SetItemIndex(design.itemIndex);
        return RadioGroup1.Handle();
    case ControlKind::Button:
        return plain("BUTTON", BS_PUSHBUTTON | BS_NOTIFY, 0);
    case ControlKind::StaticText:
        return plain("STATIC", SS_LEFT | SS_NOPREFIX, 0);
    case ControlKind::Edit: {
        const HWND edit =
            plain("EDIT", ES_AUTOHSCROLL | (design.password ? ES_PASSWORD : 0), WS_EX_CLIENTEDGE);
        SendMessageA(edit, EM_SETLIMITTEXT, 0, 0); // no limit
        // The field's text leaves the window as bytes of the ANSI code page: a character that it
        // lacks is refused where it comes in, and the error box names the field.
        const std::string_view destinations = design.password
                                                  ? "the server and the Credential Manager"
                                                  : "the server and launcher.ini";
        KeepToCodePage(edit, GetACP(),
                       [label = design.accessibleName, destinations](std::wstring_view character) {
                           ShowError(CodePageRefusal(label, destinations, character));
                       });
        return edit;
    }
    }
    return nullptr;
}

HWND TForm1::Control(std::string_view name) const {
    for (const MadeControl& control : made_) {
        if (control.design->name == name) {
            return control.window;
        }
    }
    return nullptr;
}

const TForm1::MadeControl* TForm1::Made(HWND window) const {
    for (const MadeControl& control : made_) {
        if (window && control.window == window) {
            return &control;
        }
    }
    return nullptr;
}
