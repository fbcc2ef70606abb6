#pragma once

#include <string>

// The one error display: every failure that reaches the player is shown here, in a modal box
// captioned with the application title.

// The box's text for an error message in the system's 8-bit text: a "." is appended when the
// message is not empty and its last byte is above 46 (the code of "."); otherwise the message
// is shown as it is, so an empty message gives an empty box.
std::string ErrorBoxText(const std::string& message);

// Shows the message in a box with the application's display name as its caption, the error
// icon and one OK button, modal to the whole application and owned by the active window (no
// owner while none is active). Returns when the box is dismissed, with the window that was
// active and the control that had the focus active and focused again.
void ShowError(const std::string& message);
