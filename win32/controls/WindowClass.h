#pragma once

#include <windows.h>

// Registers a window class of the program's own controls, with the arrow cursor, unless it is
// registered already. False when the system refuses it.
bool RegisterControlClass(const char* className, WNDPROC procedure);
