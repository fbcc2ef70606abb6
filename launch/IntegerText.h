#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads a whole text as a signed 32-bit integer: an optional "+" or "-", then decimal digits,
// or a hexadecimal prefix ("$", "x", "X", "0x", "0X") and hexadecimal digits in either case.
// Leading zeros are allowed. A decimal value must fit a signed 32-bit integer; a hexadecimal
// value may use all 32 bits and reads as two's complement ("$FFFFFFFF" is -1), and a minus sign
// negates it. Anything else (no digits, a stray character, a value too large) gives nothing.
std::optional<std::int32_t> ParseInteger(std::string_view text);
