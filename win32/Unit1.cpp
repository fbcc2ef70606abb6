#include "win32/Unit1.h"

#include "launch/Exception.h"
#include "win32/Guarded.h"
#include "win32/WindowFont.h"
#include "win32/WindowPlacement.h"
#include "win32/controls/WindowClass.h"

#include <string>

TForm1* Form1 = nullptr;

namespace {
constexpr char kClassName[] = "TForm1";

HICON ProgramIcon(HINSTANCE instance, int size) {
    return static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON, size, size, 0));
}
} // namespace

TForm1::TForm1(PasswordStore& passwords, HINSTANCE instance) : rules_(passwords) {
    // The density rule: the font grows with the screen's density, and where its text height is
    // no longer 13 pixels, every position and size grows with it.
    font_ = CreateWindowFont(ScreenDotsPerInch());
    if (!font_) {
        throw Exception("The window font cannot be made");
    }
    scale_ = Scale(TextHeight(font_));

    if (!RegisterControlClass(kClassName, Procedure, ProgramIcon(instance, 32),
                              ProgramIcon(instance, 16))) {
        throw Exception("The launcher window cannot be made");
    }
    // A pop-up without title bar or frame, so its outer size is its client size. Its text is the
    // application's title, which the task bar shows.
    const std::string caption(kFormCaption);
    window_ = CreateWindowExA(WS_EX_APPWINDOW, kClassName, caption.c_str(),
                              WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
                              kFormDesignLeft, kFormDesignTop, scale_(kFormWidth),
                              scale_(kFormHeight), nullptr, nullptr, instance, this);
    if (!window_) {
        throw Exception("The launcher window cannot be made");
    }
    CreateControls(instance);
    Guarded([this] { FormCreate(); });
}

TForm1::~TForm1() {
    if (hints_) {
        DestroyWindow(hints_);
    }
    if (window_) {
        DestroyWindow(window_);
    }
    DeleteObject(font_);
}

void TForm1::ChangeDensity(int dotsPerInch, const RECT& suggested) {
    const HFONT font = CreateWindowFont(dotsPerInch);
    if (!font) {
        return; // the window stays as it is
    }
    scale_ = Scale(TextHeight(font));
    layout_.Apply(scale_, font);
    DeleteObject(font_);
    font_ = font;
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, scale_(kFormWidth),
                 scale_(kFormHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm1::Show(int showCommand) {
    RECT outer{};
    GetWindowRect(window_, &outer);
    const POINT position =
        CentredOnPrimaryScreen(SIZE{outer.right - outer.left, outer.bottom - outer.top});
    SetWindowPos(window_, nullptr, position.x, position.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    switch (showCommand) {
    case SW_SHOWMAXIMIZED:
    case SW_SHOWMINNOACTIVE:
        break;
    default:
        showCommand = SW_SHOWNORMAL;
    }
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}
