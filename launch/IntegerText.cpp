/*
 * Turns text into a signed 32-bit integer by taking off the sign, then the base prefix, and adding
 * up the remaining digits in 64 bits against a limit chosen from both.
 */
#include "launch/IntegerText.h"

namespace {
int DigitValue(char c, int base) {
    // 16 is below neither base, so a character that is no digit ends as -1, as "a" does in base
    // 10.
    int value = 16;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}
} // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // A negative decimal may reach 2147483648, one more than a positive one.
    const std::uint64_t limit =
        base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = DigitValue(c, base);
        if (digit < 0) {
            return std::nullopt;
        }
        // The limit is checked after each digit, so the 64-bit value cannot overflow, however long
        // the text.
        value = value * base + digit;
        if (value > limit) {
            return std::nullopt;
        }
    }
    // Unsigned arithmetic wraps as two's complement does: -$80000000 stays the minimum.
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) {
        bits = 0u - bits;
    }
    return static_cast<std::int32_t>(bits);
}
