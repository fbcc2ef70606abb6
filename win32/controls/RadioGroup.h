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

    // Moves the group to `bounds` and lays its buttons out in `font` at `scale` (a screen of
    // another density).
    void LayOut(const RECT& bounds, HFONT font, Scale scale);

    HWND Handle() const { return frame_; }
    const std::vector<HWND>& Buttons() const { return buttons_; }

    // The checked item, -1 for none; setting a value outside the items checks none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // The checked button, the group's one tab stop; none when no item is checked.
    HWND CheckedButton() const;

    // An arrow key on the button `from`, as in a dialog: the choice moves `step` items on (-1 for
    // Left and Up, 1 for Right and Down) and the focus with it; at either end it stays where it
    // is, without wrapping around. True when `from` is one of the group's buttons, so that the
    // key was the group's, whether or not the choice moved.
    bool MoveChoice(HWND from, int step);

private:
    HWND frame_ = nullptr;
    std::vector<HWND> buttons_;
};
