/*
 * Runs the window of the tab strip. Its geometry comes from a TabStripDesign built anew from the
 * stored scale, text height and label widths, so painting and hit testing agree as long as Measure
 * has run for the current font. Messages find their object through the pointer that WM_NCCREATE
 * stores in the window. A click takes the same way as a call from outside: through SetTabIndex,
 * where OnChange can refuse it.
 */
#include "win32/controls/TabSet.h"

#include "launch/Exception.h"
#include "win32/controls/FillShape.h"
#include "win32/controls/WindowClass.h"

namespace {
constexpr char kClassName[] = "QuorbelTabSet";
} // namespace

void TTabSet::Create(HWND parent, const RECT& bounds, HFONT font, Scale scale,
                     std::vector<std::string> tabs) {
    if (!RegisterControlClass(kClassName, Procedure)) {
        throw Exception("The tab strip cannot be made");
    }
    tabs_ = std::move(tabs);
    // Needs tabs_ filled, and comes before the window is made so that its first paint finds font,
    // scale and widths ready.
    Measure(font, scale);

    window_ =
        CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, bounds.left,
                        bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                        nullptr, GetModuleHandleA(nullptr), this);
    if (!window_) {
        throw Exception("The tab strip cannot be made");
    }
}

// Renews what depends on the font: the text height and one width per label, in the order of tabs_.
// The font stays the caller's and is only remembered, so it must live as long as the strip paints
// with it.
void TTabSet::Measure(HFONT font, Scale scale) {
    font_ = font;
    scale_ = scale;
    textHeight_ = TextHeight(font);
    widths_.clear();
    HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    for (const std::string& tab : tabs_) {
        SIZE size{};
        GetTextExtentPoint32A(screen, tab.data(), static_cast<int>(tab.size()), &size);
        widths_.push_back(size.cx);
    }
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
}

void TTabSet::LayOut(const RECT& bounds, HFONT font, Scale scale) {
    Measure(font, scale);
    SetWindowPos(window_, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                 bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, FALSE);
}

void TTabSet::SetTabIndex(int index) {
    // -1 passes, as it clears the selection. With three tabs 3 is turned away, and the present
    // index ends here before OnChange hears of it.
    if (index < -1 || index >= static_cast<int>(tabs_.size()) || index == tabIndex_) {
        return;
    }
    // Starts as true, so the change goes ahead when there is no handler or the handler leaves the
    // flag alone.
    bool allowChange = true;
    if (OnChange) {
        OnChange(index, allowChange);
    }
    if (!allowChange) {
        return;
    }
    tabIndex_ = index;
    InvalidateRect(window_, nullptr, FALSE);
    if (index >= 0) {
        // Child ids count from 1 here, since 0 means the window itself: tab 0 is reported as child
        // 1.
        NotifyWinEvent(EVENT_OBJECT_SELECTION, window_, OBJID_CLIENT, index + 1);
    }
}

RECT TTabSet::TabBounds(int index) const {
    const ShapeRect tab = Design().TabBounds(index);
    return RECT{tab.left, tab.top, tab.left + tab.width, tab.top + tab.height};
}

void TTabSet::Paint(HDC dc) const {
    RECT client{};
    GetClientRect(window_, &client);
    const TabStripDesign design = Design();
    for (const ShapeFill& shape : design.Fills(client.right, client.bottom)) {
        FillShape(dc, shape);
    }
    const HGDIOBJ oldFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        // The tab's shapes go first and its label on top; the transparent background mode keeps
        // the text from covering them with a box.
        for (const ShapeFill& shape : design.TabFills(i, tabIndex_)) {
            FillShape(dc, shape);
        }
        const ShapeRect label = design.LabelBounds(i);
        const std::string& text = tabs_[static_cast<std::size_t>(i)];
        TextOutA(dc, label.left, label.top, text.data(), static_cast<int>(text.size()));
    }
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK TTabSet::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(l);
        // Create passes `this` as the creation parameter. The object must stay at its address
        // while the window lives. A message that arrives before this one finds no pointer and gets
        // the default handling below.
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        return DefWindowProcA(window, message, w, l);
    }
    auto* strip = reinterpret_cast<TTabSet*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!strip) {
        return DefWindowProcA(window, message, w, l);
    }
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        strip->Paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_LBUTTONDOWN: {
        // Both halves are signed 16-bit values: the cast turns 0xFFFF into -1, where the bare word
        // would give 65535.
        const POINT point{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        const int tab = strip->Design().TabAt(point.x, point.y);
        if (tab >= 0) {
            strip->SetTabIndex(tab);
        }
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE; // a press activates the window but leaves the focus where it is
    default:
        return DefWindowProcA(window, message, w, l);
    }
}
