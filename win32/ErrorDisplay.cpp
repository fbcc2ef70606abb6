#include "win32/ErrorDisplay.h"

#include "launch/ErrorBoxText.h"

#include <windows.h>

void ShowError(const std::string& message) {
    // Keys pressed before the box shows were meant for the window: the box, which takes the
    // keyboard, would take them as its answer (an Enter typed ahead would close it unseen, and the
    // next one press the window's button again), so they are dropped.
    MSG typedAhead;
    while (PeekMessageA(&typedAhead, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    // The box disables its owner while it is up, and activates it again afterwards; the owner
    // puts the focus back where it was when it becomes active.
    const HWND owner = GetActiveWindow();
    MessageBoxA(owner, ErrorBoxText(message).c_str(), "Quorbel",
                MB_OK | MB_ICONERROR | (owner ? 0 : MB_TASKMODAL));
}
