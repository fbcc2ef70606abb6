#pragma once

#include <string>

// The one error display: every failure that reaches the player is shown here, in a modal box
// captioned with the application title.

// Shows the message in a box with the application's display name as its caption, the error
// icon and one OK button, modal to the whole application and owned by the active window (no
// owner while none is active). Returns when the box is dismissed, with the window that was
// active and the control that had the focus active and focused again.
void ShowError(const std::string& message);
