#pragma once

#include <QFont>

// The window's font: Tahoma with a character height of 11 pixels, regular, black. Where Tahoma
// is missing, fontconfig's sans-serif choice takes its place at the same pixel size.
QFont WindowFont();
