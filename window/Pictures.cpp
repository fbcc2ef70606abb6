#include "window/Pictures.h"

#include "window/JpegPicture.h"

#include <QImageReader>
#include <QResource>
#include <QString>
#include <future>
#include <mutex>
#include <system_error>
#include <utility>

namespace {
// Both pictures are read by name of their format: left to guess, Qt's image reader would load
// every image plugin to ask whether it knows the data.
QImage DecodeBackground() {
    return DecodeJpeg(QResource(QStringLiteral(":/background.jpg")).uncompressedData());
}

// The background decoded ahead, taken by the next BackgroundPicture only.
std::mutex aheadLock;
std::future<QImage> ahead;
} // namespace

void DecodeBackgroundAhead() {
    const std::lock_guard<std::mutex> lock(aheadLock);
    if (ahead.valid())
        return;
    try {
        ahead = std::async(std::launch::async, DecodeBackground);
    } catch (const std::system_error&) {
        // No thread to be had: the picture is decoded when it is asked for.
    }
}

QPixmap BackgroundPicture() {
    std::future<QImage> prepared;
    {
        const std::lock_guard<std::mutex> lock(aheadLock);
        prepared = std::move(ahead);
    }
    return QPixmap::fromImage(prepared.valid() ? prepared.get() : DecodeBackground());
}

QIcon LauncherIcon() {
    QImageReader reader(QStringLiteral(":/icon.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}
