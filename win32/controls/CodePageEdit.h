#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

// Keeps the text of the edit field `edit` to what the code page `codePage` holds as itself (the
// system's ANSI code page, in which the window's texts leave it), whichever way a change comes:
// typed, set by an input method, pasted, dropped, undone, or set as the window's text. A change
// that would bring in a character the code page cannot hold is undone at once, the text and its
// selection as they were, and `refused` is called with that character (one UTF-16 unit, or a
// surrogate pair). While one call of `refused` has not returned (its error box still shows),
// further refusals of any such field undo their change without calling it again.
//
// The edit becomes a Unicode window, so that a typed character reaches it as itself rather than
// as the "?" of an ANSI message; the message loop must then retrieve and dispatch messages as
// Unicode (GetMessageW, DispatchMessageW).
void KeepToCodePage(HWND edit, unsigned codePage,
                    std::function<void(std::wstring_view character)> refused);

// Whether a change other than a text set (typed, pasted, dropped, undone, ...) has been taken since
// the text was last set: the edit's own modified flag, which the review above uses for itself.
bool EditedSinceSet(HWND edit);
