#pragma once

#include <QByteArray>
#include <QImage>

// A JPEG picture decoded by libjpeg itself, as Qt's JPEG reader decodes it (the same library with
// its default settings), without Qt's search through its image plugins. Colour and grey pictures
// give an image of the format RGB32; a picture that libjpeg cannot read gives the null image.
// Against Qt's reader with the format named, the first picture of a run costs about 10 ms and
// 0.8 MiB of peak memory less, the plugin's search and load (bench/picture-decoding.sh).
QImage DecodeJpeg(const QByteArray& data);
