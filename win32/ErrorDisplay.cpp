#include "win32/ErrorDisplay.h"

#include "launch/ErrorBoxText.h"

#include <windows.h>

void ShowError(const std::string& message) {
    // The box disables its owner while it is up, and activates it again afterwards; the owner
    // puts the focus back where it was when it becomes active.
    const HWND owner = GetActiveWindow();
    MessageBoxA(owner, ErrorBoxText(message).c_str(), "Quorbel",
                MB_OK | MB_ICONERROR | (owner ? 0 : MB_TASKMODAL));
}
