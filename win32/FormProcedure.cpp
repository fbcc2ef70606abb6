// The window procedure of the launcher window: painting, the controls' commands and colours,
// the focus on activation, the density change and the requests to close or end.

#include "win32/Unit1.h"

#include "win32/Guarded.h"
#include "win32/Hints.h"

#include <utility>

namespace {
// Sent to itself after the first paint.
constexpr UINT kMakeHints = WM_APP + 1;
} // namespace

void TForm1::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    // The background colour shows where the picture does not reach.
    RECT client{};
    GetClientRect(window_, &client);
    HBRUSH background = CreateSolidBrush(kFormColour);
    FillRect(dc, &client, background);
    DeleteObject(background);
    Image1.Paint(dc);
    EndPaint(window_, &paint);
    if (!hintsAsked_) {
        // The hints' pop-up window is made once the window has shown itself.
        hintsAsked_ = true;
        PostMessageA(window_, kMakeHints, 0, 0);
    }
}

void TForm1::Press(std::string_view button) {
    if (button == "Button1") {
        Guarded([this] { Button1Click(); });
    } else if (button == "Button2") {
        Guarded([this] { Button2Click(); });
    } else if (button == "Button3") {
        Guarded([this] { Button3Click(); });
    }
}

void TForm1::Command(int id, int notification, HWND control) {
    const bool clicked = notification == BN_CLICKED || notification == BN_DOUBLECLICKED;
    const MadeControl* made = Made(control);
    if (made && made->design->kind == ControlKind::Button) {
        if (notification == BN_SETFOCUS || notification == BN_KILLFOCUS) {
            // The focused button is drawn as the default button, and only while it has the focus.
            SendMessageA(control, BM_SETSTYLE,
                         notification == BN_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        } else if (clicked) {
            // BS_NOTIFY, there for the focus notifications, turns the second click of a quick pair
            // into BN_DOUBLECLICKED alone: it presses the button all the same.
            Press(made->design->name);
        }
    } else if (clicked && id >= kFirstRadioId &&
               id < kFirstRadioId + static_cast<int>(RadioGroup1.Buttons().size())) {
        RadioGroup1.SetItemIndex(id - kFirstRadioId);
    }
}

LRESULT TForm1::WindowProcedure(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_PAINT:
        Paint();
        return 0;
    case kMakeHints: {
        std::vector<std::pair<HWND, std::string_view>> tools;
        for (const MadeControl& made : made_) {
            if (!made.design->hint.empty()) {
                tools.emplace_back(made.window, made.design->hint);
            }
        }
        hints_ = CreateHints(window_, tools);
        return 0;
    }
    case WM_COMMAND:
        Command(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l));
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return colours_.Answer(window_, message, reinterpret_cast<HDC>(w),
                               reinterpret_cast<HWND>(l));
    case WM_ACTIVATE: {
        // The control that had the focus gets it back when the window is active again; the first
        // time, the first tab stop of the page gets it.
        if (LOWORD(w) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(window_, focus)) {
                lastFocus_ = focus;
            }
        } else if (!HIWORD(w)) {
            if (lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_)) {
                SetFocus(lastFocus_);
            } else {
                SetFocus(TabStops().front());
            }
        }
        return 0;
    }
    case WM_DPICHANGED:
        // Moved to a screen of another density: the density rule again, at the place that
        // Windows suggests.
        if (HIWORD(w) > 0 && l != 0) {
            ChangeDensity(HIWORD(w), *reinterpret_cast<const RECT*>(l));
        }
        return 0;
    case WM_CLOSE:
        // Alt+F4, Close on the task bar entry: the close operation.
        Guarded([this] { Close(); });
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (w) {
            // The session ends: at once, without the close operation and without a save.
            ExitProcess(0);
        }
        return 0;
    default:
        return DefWindowProcA(window_, message, w, l);
    }
}

LRESULT CALLBACK TForm1::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(l);
        auto* form = static_cast<TForm1*>(creation->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!form || message == WM_NCCREATE) {
        return DefWindowProcA(window, message, w, l);
    }
    return form->WindowProcedure(message, w, l);
}
