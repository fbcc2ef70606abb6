#pragma once

#include <string>

// The error box's text for an error message in the system's 8-bit text: a "." is appended when
// the message is not empty and its last byte is above 46 (the code of "."); otherwise the message
// is shown as it is, so an empty message gives an empty box.
std::string ErrorBoxText(const std::string& message);
