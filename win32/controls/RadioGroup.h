#pragma once

#include "win32/controls/Scale.h"

#include <windows.h>

#include <string_view>
#include <vector>

// A framed group of mutually exclusive radio buttons side by side in one row, without caption
// (TRadioGroup). The group itself is no tab stop; its checked button is the one that the Tab key
// reaches.
class TRadioGroup {
public:
    // Makes the group at `bounds` in `parent` with one button per item, the first of them with
    // the control id `firstId` and the next ones counting on from it.
    void Create(HWND parent, const RECT& bounds, HFONT font, Scale scale, int firstId,
                const std::vector<std::string_view>& items);

    HWND Handle() const { return frame_; }
    const std::vector<HWND>& Buttons() const { return buttons_; }

    // The checked item, -1 for none; setting a value outside the items checks none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // The checked button, the group's one tab stop; none when no item is checked.
    HWND CheckedButton() const;

private:
    HWND frame_ = nullptr;
    std::vector<HWND> buttons_;
};
