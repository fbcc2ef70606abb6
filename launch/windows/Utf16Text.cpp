// SystemTextOfUtf16 on Windows: the system's ANSI code page, as the launcher's 8-bit texts are.

#include "launch/Utf16Text.h"

#include "launch/windows/CodePageText.h"
#include "launch/windows/WindowsApi.h"

#include <climits>
#include <string_view>

std::optional<std::string> SystemTextOfUtf16(std::u16string_view units) {
    if (units.empty()) {
        return std::string();
    }
    if (units.size() > static_cast<std::size_t>(INT_MAX / 4)) {
        return std::nullopt;
    }
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide characters are UTF-16 units");
    const std::wstring_view wide(reinterpret_cast<const wchar_t*>(units.data()), units.size());
    // A character that the code page lacks would become its default character ("?") or a
    // look-alike; with UTF-8 as the code page, a surrogate without its pair would. A text without
    // one comes back from its bytes as it was.
    const UINT codePage = GetACP();
    if (FirstCharacterOutside(wide, codePage)) {
        return std::nullopt;
    }
    return BytesOfText(wide, codePage);
}
