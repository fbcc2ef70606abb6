#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures built into the program.
QPixmap BackgroundPicture(); // 240 by 165 pixels
QIcon LauncherIcon();        // 32 by 32 pixels with an alpha channel
