#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures built into the program.
QPixmap BackgroundPicture(); // 240 by 165 pixels
// Starts decoding the background on a thread of its own, for the next BackgroundPicture, which
// waits for it (a pure computation of about a millisecond): so that the program's start can run
// it while Qt starts. Does nothing while one is being decoded or waits unused.
void DecodeBackgroundAhead();
// How many times the background has been decoded so far, ahead or not.
int BackgroundDecodes();
QIcon LauncherIcon(); // 32 by 32 pixels with an alpha channel
