#include "launch/windows/SystemMessage.h"

#include "launch/windows/WindowsApi.h"

#include <vector>

namespace {
// The highest insert number that FormatMessage knows.
constexpr std::size_t kInserts = 99;

std::string Message(unsigned long error, DWORD insertFlags, const DWORD_PTR* inserts) {
    char* buffer = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | insertFlags,
                       nullptr, error, 0, reinterpret_cast<char*>(&buffer), 0,
                       reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(inserts)));
    std::string text(buffer != nullptr ? buffer : "", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    if (text.empty()) {
        return "error " + std::to_string(error);
    }
    return text;
}
} // namespace

std::string SystemMessage(unsigned long error) {
    return Message(error, FORMAT_MESSAGE_IGNORE_INSERTS, nullptr);
}

std::string SystemMessage(unsigned long error, const std::string& insert) {
    // Every insert number gets the text, so a message that names a second insert reads the
    // same text rather than memory beyond the array.
    const std::vector<DWORD_PTR> inserts(kInserts, reinterpret_cast<DWORD_PTR>(insert.c_str()));
    return Message(error, FORMAT_MESSAGE_ARGUMENT_ARRAY, inserts.data());
}
