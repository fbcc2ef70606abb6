/*
 * Writes each unit's low byte first: L"A" becomes the bytes 41 00.
 */
#include "tests/support/Utf16Le.h"

std::string Utf16Le(std::wstring_view text) {
    std::string bytes;
    for (const wchar_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}
