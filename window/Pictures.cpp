#include "window/Pictures.h"

#include "launch/WorkAhead.h"
#include "window/JpegPicture.h"

#include <QImageReader>
#include <QResource>
#include <QString>

namespace {
// Both pictures are read by name of their format: left to guess, Qt's image reader would load
// every image plugin to ask whether it knows the data.
QImage DecodeBackground() {
    return DecodeJpeg(QResource(QStringLiteral(":/background.jpg")).uncompressedData());
}

// The background decoded ahead, taken by the next BackgroundPicture only.
WorkAhead<QImage> backgroundAhead;
} // namespace

void DecodeBackgroundAhead() {
    backgroundAhead.Start(DecodeBackground);
}

QPixmap BackgroundPicture() {
    return QPixmap::fromImage(backgroundAhead.TakeOrDo(DecodeBackground));
}

QIcon LauncherIcon() {
    QImageReader reader(QStringLiteral(":/icon.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}
