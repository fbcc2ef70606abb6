#pragma once

#include <windows.h>

// Registers a window class of the program's own windows, with the arrow cursor and the icons
// given (none by default), unless it is registered already. False when the system refuses it.
bool RegisterControlClass(const char* className, WNDPROC procedure, HICON icon = nullptr,
                          HICON smallIcon = nullptr);
