#pragma once

// The objects that screen readers meet in the launcher window. A window given a part here answers
// the system's request for its accessible object (WM_GETOBJECT with OBJID_CLIENT) with an
// IAccessible of the program's own: the part's role, name, description and the objects within it
// in the part's order, and the window's own state, value and place. So what a screen reader says
// comes from the form's description, whatever the order in which the windows were made and
// whichever label lies next to them; the system's own objects (Windows' and Wine's differ) speak
// only for windows without a part.

#include <windows.h>

#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

// An element without a window of its own, such as a tab of a tab strip.
struct AccessibleItem {
    std::string name;
    bool selected = false;
    RECT bounds{}; // in the client area of the window that holds it
};

struct AccessiblePart {
    long role = ROLE_SYSTEM_CLIENT;
    std::string name; // empty: the window's text
    std::string description;
    // The window whose object lists this one; none for the top, whose parent is the system's
    // object of the whole window (frame and client).
    HWND parent = nullptr;
    // The windows whose objects lie within this one, in reading order; unset for none.
    std::function<std::vector<HWND>()> children;
    // Elements without windows, child ids 1, 2, ... in this order, each with the role `itemRole`;
    // their default action and selection choose one (by index from 0).
    long itemRole = 0;
    std::function<std::vector<AccessibleItem>()> items;
    std::function<void(int index)> chooseItem;
};

// Gives `window` its part: from now on, until the window is destroyed, it answers the request for
// its accessible object with one that speaks as `part` says.
void SetAccessiblePart(HWND window, AccessiblePart part);
