#include "window/Pictures.h"

#include "launch/WorkAhead.h"
#include "window/JpegPicture.h"

#include <QImageReader>
#include <QResource>
#include <QString>
#include <atomic>

namespace {
std::atomic<int> backgroundDecodes{0};

// Both pictures are read by name of their format: left to guess, Qt's image reader would load
// every image plugin to ask whether it knows the data.
QImage DecodeBackground() {
    QImage image = DecodeJpeg(QResource(QStringLiteral(":/background.jpg")).uncompressedData());
    ++backgroundDecodes;
    return image;
}

// The background decoded ahead, taken by the next BackgroundPicture only.
WorkAhead<QImage> backgroundAhead;
} // namespace

void DecodeBackgroundAhead() {
    backgroundAhead.Start(DecodeBackground);
}

int BackgroundDecodes() {
    return backgroundDecodes;
}

QPixmap BackgroundPicture() {
    return QPixmap::fromImage(backgroundAhead.TakeOrDo(DecodeBackground));
}

QIcon LauncherIcon() {
    QImageReader reader(QStringLiteral(":/icon.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}
