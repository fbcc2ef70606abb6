/*
 * Answers colour requests by searching the registered controls in order, then falls back to the
 * page's face for labels and buttons, and to the system for the rest. A control must be added
 * before a request for it can find its colour. Answers hand out bare brush handles, so this object
 * must outlive the painting done with them.
 */
#include "win32/ControlColours.h"

#include "win32/controls/ComboBox.h"
#include "win32/controls/FillShape.h"

void ControlColours::Add(HWND window, ControlKind kind, ColourNumber colour) {
    // Controls of one colour share a brush: two white fields and a yellow one make two brushes,
    // each owned once in brushes_.
    HBRUSH brush = nullptr;
    for (const Coloured& control : controls_) {
        if (control.colour == colour) {
            brush = control.brush;
        }
    }
    if (!brush) {
        brush = CreateSolidBrush(colour);
        brushes_.emplace_back(brush);
    }
    controls_.push_back(Coloured{window, kind, colour, brush});
}

LRESULT ControlColours::Answer(HWND window, UINT message, HDC dc, HWND control) const {
    for (const Coloured& coloured : controls_) {
        // A list is coloured in its edit field and its dropped list, an edit field in itself.
        const bool list = coloured.kind == ControlKind::ComboBox &&
                          (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) &&
                          IsPartOfComboBox(coloured.window, control);
        const bool edit = coloured.kind == ControlKind::Edit && message == WM_CTLCOLOREDIT &&
                          control == coloured.window;
        if (list || edit) {
            // The background colour lies behind the text and the brush fills the rest, so both
            // must match.
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, coloured.colour);
            return reinterpret_cast<LRESULT>(coloured.brush);
        }
    }
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        // Labels and radio buttons lie on the page and show its face colour.
        SetTextColor(dc, RGB(0, 0, 0));
        // The system owns this brush, so it stays out of brushes_ and is never deleted here.
        const int face = SystemColourIndex(ShapeColour::Face);
        SetBkColor(dc, GetSysColor(face));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(face));
    }
    return DefWindowProcA(window, message, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(control));
}
