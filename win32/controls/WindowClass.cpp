/*
 * Makes registration repeatable: if the module already has a class of this name, the call succeeds
 * and that class keeps its own procedure and icons.
 */
#include "win32/controls/WindowClass.h"

bool RegisterControlClass(const char* className, WNDPROC procedure, HICON icon, HICON smallIcon) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExA(instance, className, &windowClass)) {
        return true;
    }
    // The lookup above was given the same structure to fill, so the size is set again.
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // the arrow
    windowClass.lpszClassName = className;
    return RegisterClassExA(&windowClass) != 0;
}
