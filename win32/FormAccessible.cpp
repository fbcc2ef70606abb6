// What screen readers meet in the launcher window: each control's object named and described by
// the form's description, whatever the order in which the controls were made, and the objects in
// reading order.

#include "win32/Unit1.h"

#include "win32/AccessibleWindow.h"

#include <algorithm>
#include <string>

namespace {
long RoleOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::TabSet:
        return ROLE_SYSTEM_PAGETABLIST;
    case ControlKind::Panel:
        return ROLE_SYSTEM_PROPERTYPAGE;
    case ControlKind::ComboBox:
        return ROLE_SYSTEM_COMBOBOX;
    case ControlKind::RadioGroup:
        return ROLE_SYSTEM_GROUPING;
    case ControlKind::Button:
        return ROLE_SYSTEM_PUSHBUTTON;
    case ControlKind::StaticText:
        return ROLE_SYSTEM_STATICTEXT;
    case ControlKind::Edit:
        return ROLE_SYSTEM_TEXT;
    case ControlKind::Image:
        break;
    }
    return ROLE_SYSTEM_CLIENT;
}

// Whether the label `label` names the control `control`: it lies on the control's row, to its left.
bool LabelOf(const ControlDesign& label, const ControlDesign& control) {
    const FormRect& l = label.bounds;
    const FormRect& c = control.bounds;
    return label.kind == ControlKind::StaticText && label.parent == control.parent &&
           l.top < c.top + c.height && c.top < l.top + l.height && l.left < c.left;
}

bool Shown(HWND window) {
    return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}
} // namespace

std::vector<HWND> TForm1::ReadingOrder(std::string_view parent) const {
    std::vector<HWND> order;
    if (parent.empty()) {
        // The tab strip, then the page that it shows; the hidden page is not met.
        order.push_back(TabSet1.Handle());
        for (const PageDesign& page : kPages) {
            if (const HWND panel = Control(page.panel); panel && Shown(panel)) {
                order.push_back(panel);
            }
        }
    }
    // Then the controls in the order of Tab, each field after its label.
    for (const std::string_view name : kTabOrder) {
        const ControlDesign* design = FindControl(name);
        if (design->parent != parent) {
            continue;
        }
        for (const ControlDesign& label : kFormControls) {
            if (LabelOf(label, *design)) {
                order.push_back(Control(label.name));
            }
        }
        order.push_back(Control(name));
    }
    order.erase(std::remove(order.begin(), order.end(), nullptr), order.end());
    return order;
}

void TForm1::MakeAccessible() {
    AccessiblePart window;
    window.name = std::string(kFormCaption);
    window.children = [this] { return ReadingOrder(""); };
    SetAccessiblePart(window_, std::move(window));

    for (const MadeControl& made : made_) {
        const ControlDesign& design = *made.design;
        // The third list holds data only: never shown, never met.
        if (!made.window || (!design.shown && design.kind == ControlKind::ComboBox)) {
            continue;
        }
        AccessiblePart part;
        part.role = RoleOf(design.kind);
        part.name = std::string(design.accessibleName); // a label's name is its text
        part.description = std::string(AccessibleDescription(design));
        part.parent = design.parent.empty() ? window_ : Control(design.parent);
        switch (design.kind) {
        case ControlKind::TabSet:
            part.itemRole = ROLE_SYSTEM_PAGETAB;
            part.items = [this] {
                std::vector<AccessibleItem> tabs;
                for (int i = 0; i < static_cast<int>(TabSet1.Tabs().size()); ++i) {
                    tabs.push_back(AccessibleItem{TabSet1.Tabs()[static_cast<std::size_t>(i)],
                                                  i == TabSet1.TabIndex(), TabSet1.TabBounds(i)});
                }
                return tabs;
            };
            part.chooseItem = [this](int index) { TabSet1.SetTabIndex(index); };
            break;
        case ControlKind::Panel:
            part.children = [this, page = design.name] { return ReadingOrder(page); };
            break;
        case ControlKind::RadioGroup: {
            part.children = [this] { return RadioGroup1.Buttons(); };
            for (const HWND button : RadioGroup1.Buttons()) {
                AccessiblePart choice;
                choice.role = ROLE_SYSTEM_RADIOBUTTON;
                choice.parent = made.window; // named by its caption
                SetAccessiblePart(button, std::move(choice));
            }
            break;
        }
        case ControlKind::ComboBox: {
            // Its edit field is read out as the list itself.
            COMBOBOXINFO parts{};
            parts.cbSize = sizeof parts;
            if (GetComboBoxInfo(made.window, &parts) && parts.hwndItem) {
                AccessiblePart field;
                field.role = ROLE_SYSTEM_TEXT;
                field.name = part.name;
                field.description = part.description;
                field.parent = made.window;
                SetAccessiblePart(parts.hwndItem, std::move(field));
                part.children = [field = parts.hwndItem] { return std::vector<HWND>{field}; };
            }
            break;
        }
        default:
            break;
        }
        SetAccessiblePart(made.window, std::move(part));
    }
}
