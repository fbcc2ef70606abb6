#pragma once

// The platform's conversion of UTF-16 to its 8-bit text: UTF-8 on Linux, the system's ANSI code
// page on Windows (launch/posix, launch/windows).

#include <optional>
#include <string>
#include <string_view>

// The 8-bit text of `units`; nothing when it cannot hold them all as they are: a character that
// the code page lacks (never replaced by "?" or a look-alike), or a surrogate without its pair.
std::optional<std::string> SystemTextOfUtf16(std::u16string_view units);
