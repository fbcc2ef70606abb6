/*
 * Equality compares six fields one by one, and GoogleTest finds PrintTo by argument-dependent
 * lookup when an expectation fails. A field added to LaunchSettings has to be added to both, or
 * tests would neither notice nor show a difference in it.
 */
#pragma once

// Comparing and printing LaunchSettings in test expectations.

#include "launch/LaunchSettings.h"

#include <ostream>
#include <string>

inline bool operator==(const LaunchSettings& a, const LaunchSettings& b) {
    return a.resolutionIndex == b.resolutionIndex && a.windowModeIndex == b.windowModeIndex &&
           a.detailIndex == b.detailIndex && a.playersText == b.playersText &&
           a.serverName == b.serverName && a.serverPassword == b.serverPassword;
}

inline bool operator!=(const LaunchSettings& a, const LaunchSettings& b) {
    return !(a == b);
}

// Texts are printed as C string literals, so that odd bytes are visible.
inline void PrintTo(const LaunchSettings& s, std::ostream* out) {
    const auto quoted = [](const std::string& text) {
        std::string result = "\"";
        static constexpr char kHex[] = "0123456789abcdef";
        for (const char c : text) {
            // Where char is signed, a byte from 128 up is negative, and shifting it would index
            // outside kHex.
            const auto byte = static_cast<unsigned char>(c);
            // A line feed (10) gives 10 >> 4 = 0 and 10 & 15 = 10, so \x0a; a quote gives \x22.
            if (byte < 32 || byte >= 127 || c == '"' || c == '\\') {
                result += "\\x";
                result += kHex[byte >> 4];
                result += kHex[byte & 15];
            } else {
                result += c;
            }
        }
        return result + "\"";
    };
    *out << "{" << s.resolutionIndex << ", " << s.windowModeIndex << ", " << s.detailIndex << ", "
         << quoted(s.playersText) << ", " << quoted(s.serverName) << ", "
         << quoted(s.serverPassword) << "}";
}
