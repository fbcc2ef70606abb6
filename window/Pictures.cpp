#include "window/Pictures.h"

#include "window/JpegPicture.h"

#include <QImageReader>
#include <QResource>
#include <QString>

// Both pictures are read by name of their format: left to guess, Qt's image reader would load
// every image plugin to ask whether it knows the data.
QPixmap BackgroundPicture() {
    return QPixmap::fromImage(
        DecodeJpeg(QResource(QStringLiteral(":/background.jpg")).uncompressedData()));
}

QIcon LauncherIcon() {
    QImageReader reader(QStringLiteral(":/icon.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}
