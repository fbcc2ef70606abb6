/*
 * Makes an editable combo box whose list selection follows the text in its field. Creation fills
 * the rows, sizes the control and puts EditProcedure in front of the edit field's own procedure.
 * Each message that may change the text goes to the original procedure first; if the text did
 * change, typing leads to Complete and other changes to Deselect. The original procedure is kept
 * as a property of the edit field until that window is destroyed.
 */
#include "win32/controls/ComboBox.h"

#include "launch/Exception.h"
#include "launch/ListCompletion.h"

#include <string>
#include <utility>

namespace {
constexpr char kOriginalProcedure[] = "QuorbelComboEditProcedure";

std::string WindowText(HWND window) {
    // One more for the terminating null. The reported length may exceed the real one, so the
    // string is then cut to the count actually copied.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Leaves no row selected while keeping the field's text and caret.
void Deselect(HWND combo, HWND edit) {
    if (SendMessageA(combo, CB_GETCURSEL, 0, 0) == CB_ERR) {
        return;
    }
    // Clearing the selection also empties the field, so the text and its marked range are read
    // before and put back after.
    const std::string text = WindowText(edit);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextA(edit, text.c_str());
    SendMessageA(edit, EM_SETSEL, start, end);
}

// Completes the text before the caret as launch/ListCompletion.h says.
void Complete(HWND combo, HWND edit) {
    DWORD start = 0;
    DWORD caret = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&caret));
    // Only the text before the caret counts; whatever stood after it is replaced when a row
    // matches.
    const std::string prefix = WindowText(edit).substr(0, caret);
    std::vector<std::string> rows;
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string row(static_cast<std::size_t>(SendMessageA(combo, CB_GETLBTEXTLEN, i, 0)) + 1,
                        '\0');
        row.resize(static_cast<std::size_t>(
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(row.data()))));
        rows.push_back(std::move(row));
    }
    const int row = CompletedRow(prefix, rows);
    if (row < 0) {
        Deselect(combo, edit);
        return;
    }
    // This writes the whole row into the field. With "ab" typed and a row "abcd", the selection
    // below then runs from 4 back to 2: "cd" is marked and the caret stays after "ab".
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // The completed rest is marked, so that typing goes on over it.
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(GetWindowTextLengthA(edit)),
                 static_cast<LPARAM>(prefix.size()));
}

LRESULT CALLBACK EditProcedure(HWND edit, UINT message, WPARAM w, LPARAM l) {
    const auto original = reinterpret_cast<WNDPROC>(GetPropA(edit, kOriginalProcedure));
    // WM_SETTEXT is not among these, so the text that Complete and Deselect put into the field
    // does not start another round.
    const bool changes = message == WM_CHAR || message == WM_PASTE || message == WM_CUT ||
                         message == WM_CLEAR || message == WM_UNDO ||
                         (message == WM_KEYDOWN && w == VK_DELETE);
    if (!changes) {
        // The property goes with the window's last message; the pointer read above still serves
        // for the call below.
        if (message == WM_NCDESTROY) {
            RemovePropA(edit, kOriginalProcedure);
        }
        return CallWindowProcA(original, edit, message, w, l);
    }
    const std::string before = WindowText(edit);
    const LRESULT result = CallWindowProcA(original, edit, message, w, l);
    // Keys that leave the text as it was, such as Backspace in an empty field, must not disturb
    // the selected row.
    if (WindowText(edit) == before) {
        return result;
    }
    const HWND combo = GetParent(edit);
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Control codes arrive as WM_CHAR too: Backspace is 8 and Ctrl+Backspace 0x7F. Counting them
    // as typing would complete the deleted letters straight back.
    const bool typed = message == WM_CHAR && w >= 0x20 && w != 0x7F && !ctrl;
    if (typed) {
        Complete(combo, edit);
    } else {
        Deselect(combo, edit);
    }
    return result;
}
} // namespace

HWND CreateComboBox(HWND parent, int id, const RECT& bounds, HFONT font, int listRows,
                    int itemHeight, const std::vector<std::string_view>& rows, bool visible) {
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // A drop-down combo box takes its height with the list included: a field of 21 and 8 rows of
    // 13 give 21 + 104 + 2 = 127.
    const HWND combo = CreateWindowExA(
        0, "COMBOBOX", "",
        WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL |
            (visible ? WS_VISIBLE : 0),
        bounds.left, bounds.top, width, height + listRows * itemHeight + 2, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (!combo) {
        throw Exception("The window's controls cannot be made");
    }
    for (std::string_view row : rows) {
        const std::string text(row);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    LayOutComboBox(combo, bounds, font, listRows, itemHeight);
    // Zero lifts the length limit to the largest the control allows.
    SendMessageA(combo, CB_LIMITTEXT, 0, 0);

    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(combo, &info) && info.hwndItem) {
        // The property must be set before the procedure is replaced, because EditProcedure calls
        // what it finds there for every message.
        SetPropA(info.hwndItem, kOriginalProcedure,
                 reinterpret_cast<HANDLE>(GetWindowLongPtrA(info.hwndItem, GWLP_WNDPROC)));
        SetWindowLongPtrA(info.hwndItem, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProcedure));
    }
    return combo;
}

void LayOutComboBox(HWND combo, const RECT& bounds, HFONT font, int listRows, int itemHeight) {
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowPos(combo, nullptr, bounds.left, bounds.top, width, height + listRows * itemHeight + 2,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(combo, CB_SETITEMHEIGHT, 0, itemHeight);
    // The field's height follows from the height of its selection field; make it `height`. What
    // lies between the two depends on the font, and Wine reports the selection field 2 pixels
    // higher than it was set, so the height is measured again after each setting.
    LRESULT field = SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    // Each step corrects the selection field by the error measured: wanted 21 and measured 23
    // takes 2 off. It ends on a match, or after three settings so that it cannot run on.
    for (int step = 0; step < 3 && field != CB_ERR; ++step) {
        RECT closed{};
        GetWindowRect(combo, &closed);
        const int missing = height - static_cast<int>(closed.bottom - closed.top);
        if (missing == 0) {
            break;
        }
        field += missing;
        SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
}

int ComboItemIndex(HWND combo) {
    const LRESULT row = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    return row == CB_ERR ? -1 : static_cast<int>(row);
}

void SetComboItemIndex(HWND combo, int index) {
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    // Selecting none empties the field as well, unlike Deselect, which restores the text.
    SendMessageA(combo, CB_SETCURSEL, index >= 0 && index < count ? index : -1, 0);
}

bool IsPartOfComboBox(HWND combo, HWND window) {
    if (!window) {
        return false;
    }
    if (window == combo || GetParent(window) == combo) {
        return true;
    }
    // The dropped list is not a child of the combo box, so the parent test above misses it and the
    // control has to be asked for its handle.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(combo, &info) && info.hwndList == window;
}
