// The window's keyboard rules, as in a dialog without default or cancel button.

#include "win32/Unit1.h"

#include "launch/PageSwitch.h"
#include "win32/controls/ComboBox.h"

std::vector<HWND> TForm1::TabStops() const {
    std::vector<HWND> stops;
    for (const std::string_view name : kTabOrder) {
        const ControlDesign* design = FindControl(name);
        // A control on the hidden page is passed over.
        if (!design->parent.empty() && !IsWindowVisible(Control(design->parent))) {
            continue;
        }
        if (design->kind == ControlKind::RadioGroup) {
            if (const HWND checked = RadioGroup1.CheckedButton()) {
                stops.push_back(checked);
            }
        } else {
            stops.push_back(Control(name));
        }
    }
    return stops;
}

void TForm1::MoveFocus(bool backward) {
    const std::vector<HWND> stops = TabStops();
    const HWND focus = GetFocus();
    const int count = static_cast<int>(stops.size());
    int current = -1;
    for (int i = 0; i < count; ++i) {
        const HWND stop = stops[static_cast<std::size_t>(i)];
        const MadeControl* made = Made(stop);
        const bool radio =
            GetParent(focus) == RadioGroup1.Handle() && stop == RadioGroup1.CheckedButton();
        const bool list = made && made->design->kind == ControlKind::ComboBox;
        if (stop == focus || radio || (list && IsPartOfComboBox(stop, focus))) {
            current = i;
        }
    }
    int next = 0;
    if (current < 0) {
        next = backward ? count - 1 : 0;
    } else {
        next = (current + (backward ? count - 1 : 1)) % count;
    }
    FocusStop(stops[static_cast<std::size_t>(next)]);
}

void TForm1::FocusStop(HWND target) {
    SetFocus(target);
    // An edit field reached by the keyboard selects its whole text.
    if (const MadeControl* made = Made(target)) {
        if (made->design->kind == ControlKind::Edit) {
            SendMessageA(target, EM_SETSEL, 0, -1);
        } else if (made->design->kind == ControlKind::ComboBox) {
            SendMessageA(target, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        }
    }
}

bool TForm1::PreTranslateMessage(const MSG& message) {
    if (message.message != WM_KEYDOWN ||
        !(message.hwnd == window_ || IsChild(window_, message.hwnd))) {
        return false;
    }
    const HWND focus = GetFocus();
    bool listDropped = false;
    for (const MadeControl& made : made_) {
        listDropped = listDropped || (made.design->kind == ControlKind::ComboBox &&
                                      IsPartOfComboBox(made.window, focus) &&
                                      SendMessageA(made.window, CB_GETDROPPEDSTATE, 0, 0));
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    // The tab that a page key selects, -1 for none.
    const auto pageKeyTab = [&](PageKey key) {
        return TabOfPageKey(key, control, shift, alt, TabSet1.TabIndex(),
                            static_cast<int>(TabSet1.Tabs().size()));
    };
    switch (message.wParam) {
    case VK_TAB:
        if (const int tab = pageKeyTab(PageKey::Tab); tab >= 0) {
            TabSet1.SetTabIndex(tab);
        } else if (!control && !alt) {
            MoveFocus(shift);
        }
        return true;
    case VK_NEXT:
    case VK_PRIOR: {
        const int tab = pageKeyTab(message.wParam == VK_NEXT ? PageKey::PageDown : PageKey::PageUp);
        if (tab < 0 || listDropped) {
            return false;
        }
        TabSet1.SetTabIndex(tab);
        return true;
    }
    case VK_RETURN: {
        if (listDropped) {
            return false; // Enter takes the row of the dropped list
        }
        const MadeControl* made = Made(focus);
        if (!shift && !control && !alt && made && made->design->kind == ControlKind::Button) {
            Command(GetDlgCtrlID(focus), BN_CLICKED, focus);
        }
        return true; // no default button: Enter elsewhere presses nothing
    }
    case VK_ESCAPE:
        return !listDropped; // no cancel button; Escape only closes a dropped list
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // In the radio group the arrow keys move the choice, as in a dialog.
        return !control && !alt &&
               RadioGroup1.MoveChoice(
                   focus, message.wParam == VK_LEFT || message.wParam == VK_UP ? -1 : 1);
    default:
        return false;
    }
}
