#pragma once

#include <string>

// The one error display: a message box captioned "Quorbel" with the error icon and an OK button,
// owned by the program's active window (none before the window shows), showing the message by
// the error box's text rule. The message is the system's 8-bit text and reaches the box as it is.
// Keys typed ahead, before the box shows, are dropped: only a key pressed on the box answers it.
void ShowError(const std::string& message);
