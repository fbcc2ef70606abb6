#include "win32/FieldBytes.h"

#include "win32/controls/WindowText.h"

#include <algorithm>

namespace {
std::string TextBytes(HWND edit) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextA(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}
} // namespace

void FieldBytes::Set(HWND edit, const std::string& bytes) {
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(),
                                 [edit](const Field& field) { return field.edit == edit; }),
                  fields_.end());
    // Bytes that the field refused, or that it cannot hold whole (a NUL ends its text), are not
    // what it shows.
    if (SetWindowTextA(edit, bytes.c_str()) && bytes.find('\0') == std::string::npos) {
        fields_.push_back(Field{edit, bytes, WideWindowText(edit)});
    }
}

std::string FieldBytes::Get(HWND edit) const {
    for (const Field& field : fields_) {
        if (field.edit == edit && WideWindowText(edit) == field.shown) {
            return field.bytes;
        }
    }
    return TextBytes(edit);
}
