// The start-up benchmark's Windows baseline: a minimal Win32 window of the launcher's size, a
// pop-up of 240 by 165 pixels centred on the screen with one button, and its message loop.

#include <windows.h>

namespace {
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
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // the arrow
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = "MinimalWindow";
    RegisterClassExA(&windowClass);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - 240) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - 165) / 2;
    const HWND window =
        CreateWindowExA(WS_EX_APPWINDOW, "MinimalWindow", "Minimal", WS_POPUP | WS_CLIPCHILDREN,
                        left, top, 240, 165, nullptr, nullptr, instance, nullptr);
    CreateWindowExA(0, "BUTTON", "Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 82,
                    70, 75, 25, window, nullptr, instance, nullptr);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
