#pragma once

#include <QByteArray>
#include <QImage>

// A JPEG picture decoded by libjpeg itself, as Qt's JPEG reader decodes it (the same library with
// its default settings), without Qt's search through its image plugins. Colour and grey pictures
// give an image of the format RGB32; a picture that libjpeg cannot read gives the null image.
QImage DecodeJpeg(const QByteArray& data);
