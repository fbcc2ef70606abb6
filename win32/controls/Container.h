#pragma once

// Window classes of the launcher's containers: the pages (TPanel) and the radio group
// (TRadioGroup). Both pass what their controls report (commands, colour requests) on to the
// top-level window, which handles all of them.

#include <windows.h>

// A page: the face inside a raised bevel (PanelBevel in launch/BevelDesign.h), with no caption;
// it holds controls and is shown and hidden with them.
HWND CreatePanel(HWND parent, const RECT& bounds, bool visible);

// A radio group without caption: an etched frame on the face colour, its top at `frameTop`
// (RadioGroupFrame in launch/BevelDesign.h). The radio buttons are its children.
HWND CreateRadioGroupFrame(HWND parent, const RECT& bounds, int frameTop);
