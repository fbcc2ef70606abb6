// The start-up benchmark's second Windows baseline: the launcher's seventeen controls, at the
// launcher's places and with its texts, rows, font and pictures, built in the plainest way. One
// CreateWindowEx each, all children of the window, with standard classes only (static controls
// stand for the tab strip and the two pages, a group box for the radio group's frame, a bitmap
// static for the background picture), in the order in which they lie from the top down, so that
// no control has to be raised; no painting, colours or keyboard handling of its own. What the
// launcher costs beyond this is its own code's cost.

#include "launch/LaunchTables.h"

#include <windows.h>

#include <iterator>
#include <string>

namespace {
constexpr int kWidth = 240;
constexpr int kHeight = 165;
constexpr int kPageLeft = 10; // the pages' place in the window, where their controls lie
constexpr int kPageTop = 34;

struct Control {
    const char* kind;
    const char* text;
    DWORD style;
    DWORD extendedStyle;
    int left, top, width, height; // in the window
};

constexpr DWORD kShown = WS_VISIBLE;
constexpr DWORD kCombo = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
constexpr int kListHeight = 21 + 8 * 13 + 2; // the field and eight rows of the dropped list

// From the top of the stacking order down: each new child goes below those made before it.
// The page "Server options" and its controls are hidden, as they are at the launcher's start.
const Control kControls[] = {
    {"BUTTON", "Start the server", kButton, 0, kPageLeft + 122, kPageTop + 90, 90, 25},
    {"EDIT", "4", kEdit, WS_EX_CLIENTEDGE, kPageLeft + 58, kPageTop + 59, 153, 21},
    {"STATIC", "Players", SS_LEFT | SS_NOPREFIX, 0, kPageLeft + 6, kPageTop + 60, 39, 17},
    {"EDIT", "", kEdit | ES_PASSWORD, WS_EX_CLIENTEDGE, kPageLeft + 58, kPageTop + 32, 153, 21},
    {"STATIC", "Password", SS_LEFT | SS_NOPREFIX, 0, kPageLeft + 6, kPageTop + 34, 50, 17},
    {"EDIT", "My Quorbel Server", kEdit, WS_EX_CLIENTEDGE, kPageLeft + 58, kPageTop + 5, 153, 21},
    {"STATIC", "Name", SS_LEFT | SS_NOPREFIX, 0, kPageLeft + 6, kPageTop + 8, 31, 17},
    {"BUTTON", "Start the game", kShown | kButton, 0, kPageLeft + 122, kPageTop + 90, 90, 25},
    {"BUTTON", "Fullscreen", kShown | BS_RADIOBUTTON, 0, kPageLeft + 113, kPageTop + 65, 97, 16},
    {"BUTTON", "Windowed", kShown | BS_RADIOBUTTON | WS_GROUP, 0, kPageLeft + 16, kPageTop + 65, 97,
     16},
    {"BUTTON", "", kShown | BS_GROUPBOX, 0, kPageLeft + 8, kPageTop + 51, 204, 34},
    {"COMBOBOX", "", kShown | kCombo, 0, kPageLeft + 8, kPageTop + 32, 204, kListHeight},
    {"COMBOBOX", "", kShown | kCombo, 0, kPageLeft + 8, kPageTop + 5, 204, kListHeight},
    {"BUTTON", "Close", kShown | kButton, 0, 54, 124, 75, 25},
    {"COMBOBOX", "", CBS_SIMPLE | CBS_AUTOHSCROLL | WS_DISABLED, 0, 19, 123, 26, 21},
    {"STATIC", "", 0, 0, kPageLeft, kPageTop, 220, 121},      // the page "Server options"
    {"STATIC", "", kShown, 0, kPageLeft, kPageTop, 220, 121}, // the page "Game options"
    {"STATIC", "Game options   Server options", kShown, 0, 10, 10, 220, 145}, // the tab strip
    {"STATIC", "BACKGROUND", kShown | SS_BITMAP, 0, 0, 0, kWidth, kHeight},   // the picture
};

template <typename Rows, typename Text> void Fill(HWND combo, const Rows& rows, Text text) {
    for (const auto& row : rows) {
        const std::string line(text(row));
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    SendMessageA(combo, CB_SETCURSEL, 2, 0);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}
} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "MAINICON");
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // the arrow
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = "SameControls";
    RegisterClassExA(&windowClass);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    const HWND window =
        CreateWindowExA(WS_EX_APPWINDOW, "SameControls", "Quorbel", WS_POPUP | WS_CLIPCHILDREN,
                        left, top, kWidth, kHeight, nullptr, nullptr, instance, nullptr);
    const HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
    HWND made[std::size(kControls)] = {};
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        const Control& c = kControls[i];
        made[i] =
            CreateWindowExA(c.extendedStyle, c.kind, c.text, WS_CHILD | WS_CLIPSIBLINGS | c.style,
                            c.left, c.top, c.width, c.height, window, nullptr, instance, nullptr);
        SendMessageA(made[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    Fill(made[11], kDetailLevels, [](std::string_view level) { return level; });
    Fill(made[12], kResolutions, [](const ResolutionRow& row) { return row.label; });
    Fill(made[14], kResolutions, [](const ResolutionRow& row) { return row.argument; });
    SendMessageA(made[9], BM_SETCHECK, BST_CHECKED, 0);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    DeleteObject(font);
    return 0;
}
