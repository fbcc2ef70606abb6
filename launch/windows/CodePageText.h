#pragma once

// Which texts a Windows code page holds as themselves: the rule that decides whether a text of
// the window can become the ANSI bytes of a command line or of launcher.ini without a character
// turning into another one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One character of a UTF-16 text: where it begins and how many units it takes (2 for a surrogate
// pair, 1 otherwise).
struct TextSpan {
    std::size_t position;
    std::size_t length;
};

// `bytes`, written in the code page `codePage`, as UTF-16, and `text` in the code page's bytes; a
// character without bytes becomes the code page's default character.
std::wstring TextOfBytes(std::string_view bytes, unsigned codePage);
std::string BytesOfText(std::wstring_view text, unsigned codePage);

// The first character of `text` that the code page `codePage` cannot hold as itself: one that it
// has no bytes for, or only the bytes of a look-alike (a "best fit", such as "a" for "ā"), so that
// the text would not come back from its bytes as it was. nullopt when the whole text comes back.
std::optional<TextSpan> FirstCharacterOutside(std::wstring_view text, unsigned codePage);

// The character's code point as Unicode writes it: "U+0421", "U+1F600" for a surrogate pair.
std::string CodePointName(std::wstring_view character);
