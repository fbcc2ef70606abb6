#include "win32/controls/TabSet.h"

#include "launch/Exception.h"
#include "launch/PageKeys.h"
#include "win32/controls/WindowClass.h"

namespace {
constexpr char kClassName[] = "QuorbelTabSet";

void Fill(HDC dc, int left, int top, int width, int height, int colour) {
    const RECT area{left, top, left + width, top + height};
    FillRect(dc, &area, GetSysColorBrush(colour));
}
} // namespace

void TTabSet::Create(HWND parent, const RECT& bounds, HFONT font, Scale scale,
                     std::vector<std::string> tabs) {
    if (!RegisterControlClass(kClassName, Procedure)) {
        throw Exception("The tab strip cannot be made");
    }
    tabs_ = std::move(tabs);
    Measure(font, scale);

    window_ =
        CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, bounds.left,
                        bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                        nullptr, GetModuleHandleA(nullptr), this);
    if (!window_) {
        throw Exception("The tab strip cannot be made");
    }
}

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

void TTabSet::Step(int step) {
    const int count = static_cast<int>(tabs_.size());
    if (count > 0)
        SetTabIndex(SteppedPage(tabIndex_, step, count));
}

void TTabSet::SetTabIndex(int index) {
    if (index < -1 || index >= static_cast<int>(tabs_.size()) || index == tabIndex_) {
        return;
    }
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
        NotifyWinEvent(EVENT_OBJECT_SELECTION, window_, OBJID_CLIENT, index + 1);
    }
}

int TTabSet::TabHeight() const {
    return textHeight_ + 4;
}

std::pair<int, int> TTabSet::TabSpan(int index) const {
    int left = scale_(kFirstTabLeft);
    for (int i = 0; i < index; ++i) {
        left += widths_[i] + scale_(kEdgeWidth);
    }
    return {left, left + widths_[index]};
}

int TTabSet::TabAt(POINT point) const {
    if (point.y < 0 || point.y >= scale_(kHitRows)) {
        return -1;
    }
    const int widening = point.y < scale_(kNarrowHitRows) ? scale_(3) : scale_(4);
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        const auto [left, right] = TabSpan(i);
        if (point.x >= left - widening && point.x < right + widening) {
            return i;
        }
    }
    return -1;
}

RECT TTabSet::TabBounds(int index) const {
    const auto [left, right] = TabSpan(index);
    const int tabTop = scale_(kTabTop);
    return RECT{left - scale_(4), tabTop, right + scale_(3) + 1, tabTop + TabHeight()};
}

void TTabSet::Paint(HDC dc) const {
    RECT client{};
    GetClientRect(window_, &client);
    const int w = client.right;
    const int h = client.bottom;
    const int tabTop = scale_(kTabTop);

    // The surface inside a one-pixel outline; row 1 belongs to the outline's colour and the row
    // of the tab top is the dark line that the tabs hang from.
    Fill(dc, 0, 0, w, h, COLOR_BTNFACE);
    Fill(dc, 1, tabTop + 1, w - 2, h - tabTop - 2, COLOR_BTNHIGHLIGHT);
    Fill(dc, 0, tabTop, w, 1, COLOR_WINDOWFRAME);

    const int bottom = tabTop + TabHeight() - 1; // last row of the tab row
    const HGDIOBJ oldFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        const auto [left, right] = TabSpan(i);
        if (i == tabIndex_) {
            // Open at the top: the fill covers the dark line between the tab's side lines.
            const int l = left - scale_(4);
            const int r = right + scale_(3);
            Fill(dc, l + 1, tabTop, r - l - 1, bottom - tabTop, COLOR_BTNFACE);
            Fill(dc, l + 1, tabTop, 1, bottom - tabTop, COLOR_BTNHIGHLIGHT);
            Fill(dc, l, tabTop, 1, bottom - tabTop + 1, COLOR_WINDOWFRAME);
            Fill(dc, r, tabTop, 1, bottom - tabTop + 1, COLOR_WINDOWFRAME);
            Fill(dc, l, bottom, r - l + 1, 1, COLOR_WINDOWFRAME);
        } else if (i + 1 != tabIndex_) {
            Fill(dc, right + scale_(4), tabTop + 3, 1, bottom - tabTop - 5, COLOR_BTNSHADOW);
        }
        const std::string& label = tabs_[i];
        TextOutA(dc, left + scale_(1), scale_(4), label.data(), static_cast<int>(label.size()));
    }
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK TTabSet::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(l);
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
        const POINT point{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        const int tab = strip->TabAt(point);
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
