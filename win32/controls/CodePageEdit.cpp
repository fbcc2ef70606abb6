#include "win32/controls/CodePageEdit.h"

#include "launch/windows/CodePageText.h"
#include "win32/controls/WindowText.h"

#include <string>
#include <utility>

namespace {
constexpr wchar_t kStateProperty[] = L"QuorbelCodePageEdit";

struct EditState {
    WNDPROC original = nullptr;
    unsigned codePage = 0;
    std::function<void(std::wstring_view)> refused;
    std::wstring accepted; // the text as it was after the last message
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    int depth = 0;          // messages of the edit under way, one inside another
    bool reviewing = false; // the review's own messages are not reviewed
    bool edited = false;    // a change other than a text set has been taken since the last one
};

// One thread runs the window, so one flag covers every field.
bool refusalShowing = false;

void Refuse(EditState& state, std::wstring_view character) {
    if (refusalShowing || !state.refused) {
        return;
    }
    refusalShowing = true;
    try {
        // Runs the error box: messages arrive meanwhile, and the state may not outlive it.
        const auto refused = state.refused;
        refused(character);
    } catch (...) {
        // Nothing leaves a window procedure; the change is undone all the same.
    }
    refusalShowing = false;
}

// The field holds one line: a text put in with a line break (the edit keeps a lone CR) is cut
// there. The field held none before, so the break came with the text that ends at the caret.
void CutAtLineBreak(HWND edit, std::wstring& text) {
    const std::size_t lineBreak = text.find_first_of(L"\r\n");
    if (lineBreak == std::wstring::npos) {
        return;
    }
    DWORD caret = 0;
    SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    const std::size_t end = lineBreak < caret ? caret : text.size();
    text.erase(lineBreak, end - lineBreak);
    SetWindowTextW(edit, text.c_str());
    SendMessageW(edit, EM_SETSEL, lineBreak, lineBreak);
}

// After the outermost message: a change of the text is taken when the code page holds it, and
// undone otherwise.
void Review(HWND edit, EditState& state, UINT message) {
    state.reviewing = true;
    if (message == WM_SETTEXT) {
        // Checked before it was set.
        state.accepted = WideWindowText(edit);
        state.edited = false;
        SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
    } else if (SendMessageW(edit, EM_GETMODIFY, 0, 0) != 0) {
        std::wstring text = WideWindowText(edit);
        CutAtLineBreak(edit, text);
        if (const auto outside = FirstCharacterOutside(text, state.codePage)) {
            const std::wstring character = text.substr(outside->position, outside->length);
            SetWindowTextW(edit, state.accepted.c_str());
            SendMessageW(edit, EM_SETSEL, state.selectionStart, state.selectionEnd);
            SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
            state.reviewing = false;
            Refuse(state, character);
            return;
        }
        state.accepted = std::move(text);
        state.edited = true;
        SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
    }
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&state.selectionStart),
                 reinterpret_cast<LPARAM>(&state.selectionEnd));
    state.reviewing = false;
}

LRESULT CALLBACK Procedure(HWND edit, UINT message, WPARAM w, LPARAM l) {
    auto* state = static_cast<EditState*>(GetPropW(edit, kStateProperty));
    if (!state) {
        return DefWindowProcW(edit, message, w, l);
    }
    const WNDPROC original = state->original;
    if (message == WM_NCDESTROY) {
        RemovePropW(edit, kStateProperty);
        delete state;
        return CallWindowProcW(original, edit, message, w, l);
    }
    if (state->reviewing) {
        return CallWindowProcW(original, edit, message, w, l);
    }
    if (message == WM_SETTEXT && l != 0) {
        const std::wstring_view text(reinterpret_cast<const wchar_t*>(l));
        if (const auto outside = FirstCharacterOutside(text, state->codePage)) {
            Refuse(*state, text.substr(outside->position, outside->length));
            return FALSE;
        }
    }
    ++state->depth;
    const LRESULT result = CallWindowProcW(original, edit, message, w, l);
    if (GetPropW(edit, kStateProperty) != state) {
        return result; // the edit was destroyed meanwhile, and its state with it
    }
    --state->depth;
    if (state->depth == 0) {
        Review(edit, *state, message);
    }
    return result;
}
} // namespace

void KeepToCodePage(HWND edit, unsigned codePage,
                    std::function<void(std::wstring_view character)> refused) {
    auto* state = new EditState;
    state->codePage = codePage;
    state->refused = std::move(refused);
    state->accepted = WideWindowText(edit);
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&state->selectionStart),
                 reinterpret_cast<LPARAM>(&state->selectionEnd));
    state->original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_WNDPROC));
    SetPropW(edit, kStateProperty, state);
    // Setting a Unicode window procedure makes the edit a Unicode window.
    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure));
}

bool EditedSinceSet(HWND edit) {
    const auto* state = static_cast<const EditState*>(GetPropW(edit, kStateProperty));
    return state && state->edited;
}
