#pragma once

#include <string>
#include <string_view>

// A text's UTF-16LE bytes, without a byte order mark or a terminating NUL: a generic credential's
// password as Windows' credential dialog and cmdkey keep it, a UTF-16 file after its byte order
// mark.
std::string Utf16Le(std::wstring_view text);
