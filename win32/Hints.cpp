/*
 * Builds one tooltip window for a whole form in a fixed order: load the library, register its
 * classes, create the control, set its times, then add one entry per tool. A missing function or a
 * failed creation gives nullptr. The returned window is the caller's to destroy.
 */
#include "win32/Hints.h"

#include <commctrl.h>

#include <string>

HWND CreateHints(HWND owner, const std::vector<std::pair<HWND, std::string_view>>& tools) {
    const HMODULE commonControls = LoadLibraryA("comctl32.dll");
    const auto initialise = reinterpret_cast<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(
        reinterpret_cast<void (*)()>(GetProcAddress(commonControls, "InitCommonControlsEx")));
    if (!initialise) {
        return nullptr;
    }
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    initialise(&controls);
    const HWND hints =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                        GetModuleHandleA(nullptr), nullptr);
    if (!hints) {
        return nullptr;
    }
    SendMessageA(hints, TTM_SETDELAYTIME, TTDT_INITIAL, 500);
    SendMessageA(hints, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2500);
    for (const auto& [tool, text] : tools) {
        std::string copy(text); // the control keeps its own copy of the text
        TTTOOLINFOA info{};
        // Both the older and the newer common controls accept this shorter size; older ones refuse
        // the full structure.
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        // The id is a window handle, not a rectangle's number, and the control watches that
        // window's mouse messages itself, so the message loop relays nothing.
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = owner;
        info.uId = reinterpret_cast<UINT_PTR>(tool);
        info.lpszText = copy.data();
        SendMessageA(hints, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
    return hints;
}
