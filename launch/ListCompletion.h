#pragma once

// How typing in an editable list completes: the text before the cursor is completed to the first
// row that begins with it, letters compared without their case (A to Z as a to z), and that row
// is selected; the field then shows the row's text with the completed rest, after the typed
// text, marked, so that typing goes on over it. Text that begins no row, and an empty text,
// complete nothing: the list then keeps no row selected and the text as it is.

#include <string>
#include <string_view>
#include <vector>

// The row that `typed`, the text before the cursor, completes to among `rows`; -1 for none.
int CompletedRow(std::string_view typed, const std::vector<std::string>& rows);
