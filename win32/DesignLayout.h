#pragma once

// The window's controls at 96 dots per inch, kept so that a screen of another density lays them
// out again from these design values (WM_DPICHANGED), never from sizes already scaled.

#include "win32/controls/Scale.h"

#include <windows.h>

#include <functional>
#include <vector>

// A control's rectangle in its parent at 96 dots per inch, and the same for a scale: each edge's
// position and the size scaled. It stands for the scaled rectangle where a RECT is asked for.
struct DesignRect {
    RECT design;
    RECT scaled;
    operator const RECT&() const { return scaled; }
};

DesignRect Place(int left, int top, int width, int height, const Scale& scale);
DesignRect Place(const RECT& design, const Scale& scale);

class DesignLayout {
public:
    using LayOut = std::function<void(const Scale& scale, HFONT font)>;

    // A plain control: Apply moves it to its design rectangle scaled, and gives it the font.
    void Add(HWND control, const RECT& design);
    // A control with parts of its own, which lays itself out for a scale and a font.
    void Add(LayOut layOut);

    // Lays every control out again, in the order of adding.
    void Apply(const Scale& scale, HFONT font) const;

private:
    std::vector<LayOut> controls_;
};
