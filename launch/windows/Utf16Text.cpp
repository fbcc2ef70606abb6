// SystemTextOfUtf16 on Windows: the system's ANSI code page, as the launcher's 8-bit texts are.

#include "launch/Utf16Text.h"

#include "launch/windows/CodePageText.h"
#include "launch/windows/WindowsApi.h"

#include <climits>

std::optional<std::string> SystemTextOfUtf16(std::u16string_view units) {
    if (units.empty()) {
        return std::string();
    }
    if (units.size() > static_cast<std::size_t>(INT_MAX / 4)) {
        return std::nullopt;
    }
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide characters are UTF-16 units");
    const auto* wide = reinterpret_cast<const wchar_t*>(units.data());
    const int count = static_cast<int>(units.size());
    // A character that the code page lacks would become its default character ("?") or a
    // look-alike; with UTF-8 as the code page, a surrogate without its pair would.
    const UINT codePage = GetACP();
    if (FirstCharacterOutside(std::wstring_view(wide, units.size()), codePage)) {
        return std::nullopt;
    }
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* const defaultUsed = utf8 ? nullptr : &usedDefault;
    const int size =
        WideCharToMultiByte(codePage, flags, wide, count, nullptr, 0, nullptr, defaultUsed);
    if (size <= 0 || usedDefault) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(codePage, flags, wide, count, text.data(), size, nullptr,
                            defaultUsed) != size ||
        usedDefault) {
        return std::nullopt;
    }
    return text;
}
