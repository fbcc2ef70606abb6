#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

// An editable drop-down list (TComboBox): an edit field, and a list that drops down below it
// showing at most `listRows` rows of `itemHeight` pixels, with a scroll bar when it has more.
// `bounds` is the closed control: the field is made as high as it. Typing in the field completes
// the typed text to a row and selects it (launch/ListCompletion.h); any other change of the text
// leaves no row selected, the text staying as it is.
HWND CreateComboBox(HWND parent, int id, const RECT& bounds, HFONT font, int listRows,
                    int itemHeight, const std::vector<std::string_view>& rows, bool visible);

// Moves the combo box to `bounds` (the closed control) with its field made as high, and its
// rows `itemHeight` pixels high in `font`, at most `listRows` of them shown when dropped.
void LayOutComboBox(HWND combo, const RECT& bounds, HFONT font, int listRows, int itemHeight);

// The selected row, -1 for none.
int ComboItemIndex(HWND combo);
// Selects a row; a value outside the rows selects none.
void SetComboItemIndex(HWND combo, int index);

// True when `window` is the combo box, its edit field or its dropped list.
bool IsPartOfComboBox(HWND combo, HWND window);
