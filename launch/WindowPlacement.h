#pragma once

// Where the launcher's window goes when it first shows, in screen pixels, for every front end.

struct ScreenRect {
    int left;
    int top;
    int width;
    int height;
};

struct ScreenPoint {
    int x;
    int y;
};

// Centred on the primary screen (the remainder of an odd difference dropped), then moved to the
// left and top edges of the whole desktop when it would lie beyond them.
ScreenPoint CentredPosition(const ScreenRect& primaryScreen, const ScreenRect& desktop, int width,
                            int height);
