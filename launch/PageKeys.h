#pragma once

// The keys that change the page of the tab strip, as in a tabbed dialog: Ctrl+Tab and
// Ctrl+Page Down go to the next page, Ctrl+Shift+Tab and Ctrl+Page Up to the previous one, round
// the pages. With Alt held, or Shift with a page key, they change nothing.

enum class PageKey { Tab, PageDown, PageUp };

// The step that the key makes with these modifiers held: +1 the next page, -1 the previous one,
// 0 none (not a page key).
constexpr int PageStep(PageKey key, bool control, bool shift, bool alt) {
    if (!control || alt) {
        return 0;
    }
    switch (key) {
    case PageKey::Tab:
        return shift ? -1 : 1;
    case PageKey::PageDown:
        return shift ? 0 : 1;
    case PageKey::PageUp:
        return shift ? 0 : -1;
    }
    return 0;
}

// The page `step` pages away from `current` (-1 for none: counted from the first), round the
// `count` pages.
constexpr int SteppedPage(int current, int step, int count) {
    return ((current < 0 ? 0 : current) + step % count + count) % count;
}
