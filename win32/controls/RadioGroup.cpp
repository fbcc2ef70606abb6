/*
 * Builds the group from native windows: a frame with one BUTTON child per item, whose handles
 * stand in buttons_ in item order. The choice is stored only in the buttons' own check marks,
 * which ItemIndex reads and SetItemIndex writes. Create makes the buttons without a size and
 * leaves their place and font to LayOut, which also serves later changes of scale.
 */
#include "win32/controls/RadioGroup.h"

#include "launch/Exception.h"
#include "launch/RadioGroupDesign.h"
#include "win32/controls/Container.h"

#include <algorithm>
#include <cstddef>
#include <string>

void TRadioGroup::Create(HWND parent, const RECT& bounds, HFONT font, Scale scale, int firstId,
                         const std::vector<std::string_view>& items) {
    frame_ = CreateRadioGroupFrame(parent, bounds, scale(kRadioFrameTop));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string caption(items[i]);
        // BS_RADIOBUTTON leaves the checking to the program, so a click moves no mark by itself.
        // The ids follow the item order: with firstId 100 the third button gets 102.
        const HWND button = CreateWindowExA(
            0, "BUTTON", caption.c_str(),
            WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | BS_RADIOBUTTON | (i == 0 ? WS_GROUP : 0), 0,
            0, 0, 0, frame_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(firstId + static_cast<int>(i))),
            GetModuleHandleA(nullptr), nullptr);
        if (!button) {
            throw Exception("The window's controls cannot be made");
        }
        buttons_.push_back(button);
    }
    LayOut(bounds, font, scale);
}

void TRadioGroup::LayOut(const RECT& bounds, HFONT font, Scale scale) {
    const int width = bounds.right - bounds.left;
    SetWindowPos(frame_, nullptr, bounds.left, bounds.top, width, bounds.bottom - bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The frame's window holds its scaled top in its user data; moving the window alone would
    // leave the value of the old scale there.
    SetWindowLongPtrA(frame_, GWLP_USERDATA, scale(kRadioFrameTop));
    if (buttons_.empty()) {
        return;
    }
    const int columns = static_cast<int>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const ShapeRect place = RadioButtonBounds(static_cast<int>(i), columns, width, scale);
        SetWindowPos(buttons_[i], nullptr, place.left, place.top, place.width, place.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageA(buttons_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    InvalidateRect(frame_, nullptr, TRUE);
}

int TRadioGroup::ItemIndex() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (SendMessageA(buttons_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TRadioGroup::SetItemIndex(int index) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Every button is written, because buttons of this style do not clear their neighbours
        // when one is checked.
        SendMessageA(buttons_[i], BM_SETCHECK,
                     static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

HWND TRadioGroup::CheckedButton() const {
    const int index = ItemIndex();
    return index < 0 ? nullptr : buttons_[static_cast<std::size_t>(index)];
}

bool TRadioGroup::MoveChoice(HWND from, int step) {
    const auto found = std::find(buttons_.begin(), buttons_.end(), from);
    if (found == buttons_.end()) {
        return false;
    }
    // The difference is signed, so a step of -1 from the first button gives -1 and fails the range
    // test instead of becoming a huge index.
    const auto target = (found - buttons_.begin()) + step;
    if (target >= 0 && target < static_cast<std::ptrdiff_t>(buttons_.size())) {
        SetFocus(buttons_[static_cast<std::size_t>(target)]);
        SetItemIndex(static_cast<int>(target));
    }
    return true;
}
