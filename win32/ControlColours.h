#pragma once

#include "launch/FormDesign.h"

#include <windows.h>

#include <memory>
#include <type_traits>
#include <vector>

// The faces of the controls that the form colours (WM_CTLCOLOR...): an edit field's face, and a
// list's field and dropped list, in the colour of their description, with black text. Labels and
// radio buttons lie on a page and show its face colour; all else is drawn as the system draws it.
class ControlColours {
public:
    // The control `window` of the kind `kind` (an edit field or a list) takes `colour`.
    void Add(HWND window, ControlKind kind, ColourNumber colour);

    // The answer of the window `window` to the colour request `message` for `control`.
    LRESULT Answer(HWND window, UINT message, HDC dc, HWND control) const;

private:
    struct DeleteBrush {
        void operator()(HBRUSH brush) const { DeleteObject(brush); }
    };
    using Brush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, DeleteBrush>;
    struct Coloured {
        HWND window;
        ControlKind kind;
        COLORREF colour;
        HBRUSH brush;
    };
    std::vector<Coloured> controls_;
    std::vector<Brush> brushes_; // one for each colour, owned
};
