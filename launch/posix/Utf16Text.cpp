// SystemTextOfUtf16 on Linux, whose 8-bit text is UTF-8.

#include "launch/Utf16Text.h"

namespace {
bool IsLeadSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsTrailSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Expects no surrogate and nothing above 0x10FFFF, which the caller ensures; neither is checked
// here.
void AppendUtf8(std::string& text, char32_t code) {
    const auto byte = [&text](char32_t value) { text += static_cast<char>(value); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | code >> 6);
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // Shifts bind tighter than & and |, so 0x20AC gives E2 82 AC.
        byte(0xE0 | code >> 12);
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | code >> 18);
        byte(0x80 | (code >> 12 & 0x3F));
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}
} // namespace

std::optional<std::string> SystemTextOfUtf16(std::u16string_view units) {
    std::string text;
    // One byte per unit is enough for ASCII only; other text makes the string grow.
    text.reserve(units.size());
    for (std::size_t at = 0; at < units.size(); ++at) {
        char32_t code = units[at];
        // The bounds test must come before the look at the next unit; a lead at the very end falls
        // through to the refusal.
        if (IsLeadSurrogate(code) && at + 1 < units.size() && IsTrailSurrogate(units[at + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; ++at consumes the trail, which
            // would otherwise be refused as unpaired.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++at] - 0xDC00);
        } else if (IsLeadSurrogate(code) || IsTrailSurrogate(code)) {
            // One unpaired surrogate discards the whole text, including what was already
            // converted.
            return std::nullopt;
        }
        AppendUtf8(text, code);
    }
    return text;
}
