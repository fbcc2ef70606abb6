#pragma once

#include <windows.h>

#include <string>

// The text of the window `window` as the window holds it, in UTF-16.
std::wstring WideWindowText(HWND window);
