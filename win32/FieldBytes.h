#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The bytes that the window put into its edit fields, given back while a field still shows the
// text they became. Bytes that the ANSI code page has no text for (E9 alone on 932) are shown as
// another character (the "・" of 81 45), and would come back as that character's bytes: a close
// that changed nothing would rewrite them. A field whose text the player changed gives its text's
// bytes as before.
class FieldBytes {
public:
    // Sets the field's text from the bytes (SetWindowTextA) and keeps them, unless the field
    // refused them or cannot hold them whole (a NUL byte ends its text).
    void Set(HWND edit, const std::string& bytes);

    // The bytes given to Set while the field shows what they became; otherwise the bytes of the
    // field's text (GetWindowTextA).
    std::string Get(HWND edit) const;

private:
    struct Field {
        HWND edit;
        std::string bytes;
        std::wstring shown;
    };
    std::vector<Field> fields_;
};
