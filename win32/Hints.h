#pragma once

#include <windows.h>

#include <string_view>
#include <utility>
#include <vector>

// The hints of the window `owner`: the common tooltip control, shown while the launcher is the
// active application, half a second after the pointer rests on one of the `tools` and for two
// and a half seconds, with that tool's text. The common controls library that holds it is loaded
// only now, so that nothing before the first paint waits for it. nullptr when it cannot be made:
// the window works without hints.
HWND CreateHints(HWND owner, const std::vector<std::pair<HWND, std::string_view>>& tools);
