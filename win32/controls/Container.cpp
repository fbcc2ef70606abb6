/*
 * Provides the two windows that hold other controls, the panel and the radio group's frame. Both
 * are made by CreateContainer and share one window procedure, which paints the shapes computed for
 * the current client size and passes the children's notifications and colour requests up to the
 * top-level window. The frame's top offset travels from creation to painting in the window's user
 * data.
 */
#include "win32/controls/Container.h"

#include "launch/BevelDesign.h"
#include "launch/Exception.h"
#include "win32/controls/FillShape.h"
#include "win32/controls/WindowClass.h"

namespace {
constexpr char kPanelClass[] = "QuorbelPanel";
constexpr char kRadioGroupClass[] = "QuorbelRadioGroup";

void PaintPanel(HWND window, HDC dc) {
    RECT r{};
    GetClientRect(window, &r);
    // A client rectangle starts at 0, 0, so right and bottom are the width and height.
    for (const ShapeFill& shape : PanelBevel(r.right, r.bottom)) {
        FillShape(dc, shape);
    }
}

void PaintRadioGroup(HWND window, HDC dc) {
    RECT r{};
    GetClientRect(window, &r);
    const int frameTop = static_cast<int>(GetWindowLongPtrA(window, GWLP_USERDATA));
    for (const ShapeFill& shape : RadioGroupFrame(r.right, r.bottom, frameTop)) {
        FillShape(dc, shape);
    }
}

LRESULT CALLBACK ContainerProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Controls send these to their direct parent, but the form's window is what handles them.
        // The answer has to be returned, since for the colour messages it is the background brush.
        return SendMessageA(GetAncestor(window, GA_ROOT), message, w, l);
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        char name[32] = {};
        GetClassNameA(window, name, sizeof name);
        // The class name tells the two kinds apart; anything but a panel is painted as a radio
        // group.
        if (lstrcmpA(name, kPanelClass) == 0) {
            PaintPanel(window, dc);
        } else {
            PaintRadioGroup(window, dc);
        }
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, w, l);
    }
}

HWND CreateContainer(const char* className, HWND parent, const RECT& bounds, DWORD style) {
    if (!RegisterControlClass(className, ContainerProcedure)) {
        throw Exception("The window's controls cannot be made");
    }
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    // Tab moves through the controls inside, never onto the container itself.
    const HWND window = CreateWindowExA(
        WS_EX_CONTROLPARENT, className, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | style,
        bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
        nullptr, instance, nullptr);
    if (!window) {
        throw Exception("The window's controls cannot be made");
    }
    return window;
}
} // namespace

HWND CreatePanel(HWND parent, const RECT& bounds, bool visible) {
    return CreateContainer(kPanelClass, parent, bounds, visible ? WS_VISIBLE : 0);
}

HWND CreateRadioGroupFrame(HWND parent, const RECT& bounds, int frameTop) {
    const HWND window = CreateContainer(kRadioGroupClass, parent, bounds, WS_VISIBLE);
    // The window is already visible, but its WM_PAINT waits until messages are retrieved, so the
    // offset is stored before the first paint reads it.
    SetWindowLongPtrA(window, GWLP_USERDATA, frameTop);
    return window;
}
