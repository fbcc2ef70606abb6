#pragma once

// The desktop's named system colours and the classic three-dimensional look they belong to.
// Every colour comes from one palette, the "Windows" style's own standard palette, so the
// window looks the same whatever the desktop's theme.

#include "launch/ShapeFill.h"

#include <QColor>
#include <QPalette>
#include <cstdint>

class QPainter;

enum TSystemColour {
    clBtnFace,      // face of buttons and dialog surfaces
    clBtnHighlight, // light edge of three-dimensional elements
    clBtnShadow,    // dark edge of three-dimensional elements
    clWindowFrame,  // window frames and dark lines
    clWindowText,   // text in windows
    clInfoBk,       // background of tooltips
    clWindow,       // background of windows
};

// The palette role that holds a system colour.
QPalette::ColorRole PaletteRole(TSystemColour colour);

// The classic palette: the "Windows" style's standard palette.
const QPalette& ClassicPalette();

QColor SystemColour(TSystemColour colour);

// The system colour that a shape of the form's design is filled in.
QColor ShapeSystemColour(ShapeColour colour);
// Fills the shape's rectangle in its system colour.
void FillShape(QPainter& painter, const ShapeFill& shape);

// A colour given as a number 0x00BBGGRR: red in the low byte, green next, blue in the third.
QColor ColourFromNumber(std::uint32_t bgr);

// Makes the whole application use the "Windows" style with the classic palette. Safe to call
// more than once.
void UseClassicLook();
