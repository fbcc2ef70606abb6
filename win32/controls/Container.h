#pragma once

// Window classes of the launcher's containers: the pages (TPanel) and the radio group
// (TRadioGroup). Both pass what their controls report (commands, colour requests) on to the
// top-level window, which handles all of them.

#include <windows.h>

// A page: a rectangle filled with the face colour inside a raised bevel one pixel wide, with no
// caption; it holds controls and is shown and hidden with them.
HWND CreatePanel(HWND parent, const RECT& bounds, bool visible);

// A radio group without caption: an etched frame (a shadow-coloured outline from 0, `frameTop`
// to two pixels short of the right and bottom edges, and a highlight outline one pixel right of
// and below it) on the face colour. The radio buttons are its children.
HWND CreateRadioGroupFrame(HWND parent, const RECT& bounds, int frameTop);
