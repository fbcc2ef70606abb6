/*
 * Keeps a callback for each control and replays them with a new scale and font, so plain and
 * composite controls take the same path.
 */
#include "win32/DesignLayout.h"

#include <utility>

DesignRect Place(int left, int top, int width, int height, const Scale& scale) {
    return Place(RECT{left, top, left + width, top + height}, scale);
}

DesignRect Place(const RECT& design, const Scale& scale) {
    // The size is scaled by itself, so equal design widths stay equal wherever they lie. At 150
    // percent, edges 10 and 30 become 15 and 45.
    const int left = scale(design.left);
    const int top = scale(design.top);
    return DesignRect{design, RECT{left, top, left + scale(design.right - design.left),
                                   top + scale(design.bottom - design.top)}};
}

void DesignLayout::Add(HWND control, const RECT& design) {
    // Captured by value, because the callback outlives the caller's rectangle.
    controls_.push_back([control, design](const Scale& scale, HFONT font) {
        const RECT r = Place(design, scale);
        SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    });
}

void DesignLayout::Add(LayOut layOut) {
    controls_.push_back(std::move(layOut));
}

void DesignLayout::Apply(const Scale& scale, HFONT font) const {
    for (const LayOut& layOut : controls_) {
        layOut(scale, font);
    }
}
