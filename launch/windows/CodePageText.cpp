#include "launch/windows/CodePageText.h"

#include "launch/windows/WindowsApi.h"

#include <algorithm>
#include <cstdio>

namespace {
// Texts are looked at in pieces of this many units, so that finding the one character in a long
// text costs a few conversions per piece rather than a few per character.
constexpr std::size_t kPiece = 4096;

bool IsHighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// True when the text, turned into the code page's bytes and back, is the text itself. This one
// test covers characters without bytes (the default character comes back) and best fits (the
// look-alike comes back).
bool ComesBack(std::wstring_view text, unsigned codePage) {
    if (text.empty()) {
        return true;
    }
    const int units = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(codePage, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return false;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), units, bytes.data(), size, nullptr, nullptr);
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (length != units) {
        return false;
    }
    std::wstring back(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, back.data(), length);
    return back == text;
}

// The number of units of the character that begins at `position`.
std::size_t CharacterLength(std::wstring_view text, std::size_t position) {
    return IsHighSurrogate(text[position]) && position + 1 < text.size() &&
                   IsLowSurrogate(text[position + 1])
               ? 2
               : 1;
}
} // namespace

std::wstring TextOfBytes(std::string_view bytes, unsigned codePage) {
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    const int units = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), units);
    return text;
}

std::string BytesOfText(std::wstring_view text, unsigned codePage) {
    if (text.empty()) {
        return {};
    }
    const int units = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(codePage, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), units, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::optional<TextSpan> FirstCharacterOutside(std::wstring_view text, unsigned codePage) {
    if (ComesBack(text, codePage)) {
        return std::nullopt;
    }
    std::size_t begin = 0;
    while (begin < text.size()) {
        // A piece never ends between the two halves of a surrogate pair.
        std::size_t end = std::min(begin + kPiece, text.size());
        if (end < text.size() && IsLowSurrogate(text[end]) && IsHighSurrogate(text[end - 1])) {
            --end;
        }
        if (!ComesBack(text.substr(begin, end - begin), codePage)) {
            for (std::size_t position = begin; position < end;) {
                const std::size_t length = CharacterLength(text, position);
                if (!ComesBack(text.substr(position, length), codePage)) {
                    return TextSpan{position, length};
                }
                position += length;
            }
        }
        begin = end;
    }
    // Every character comes back on its own but not the whole text: the first is named.
    return TextSpan{0, CharacterLength(text, 0)};
}

std::string CodePointName(std::wstring_view character) {
    if (character.empty()) {
        return {};
    }
    unsigned long codePoint = character[0];
    if (character.size() >= 2 && IsHighSurrogate(character[0]) && IsLowSurrogate(character[1])) {
        codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (character[1] - 0xDC00UL);
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04lX", codePoint);
    return name;
}
