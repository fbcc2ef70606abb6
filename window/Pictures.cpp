#include "window/Pictures.h"

#include "window/JpegPicture.h"

#include <QImageReader>
#include <QResource>
#include <QString>

// A static library's resources are registered by hand before their first use.
static void RegisterResources() {
    Q_INIT_RESOURCE(Pictures);
}

namespace {
struct Registration {
    Registration() { RegisterResources(); }
};

void EnsureRegistered() {
    static const Registration registration;
}
} // namespace

// Both pictures are read by name of their format: left to guess, Qt's image reader would load
// every image plugin to ask whether it knows the data.
QPixmap BackgroundPicture() {
    EnsureRegistered();
    return QPixmap::fromImage(
        DecodeJpeg(QResource(QStringLiteral(":/background.jpg")).uncompressedData()));
}

QIcon LauncherIcon() {
    EnsureRegistered();
    QImageReader reader(QStringLiteral(":/icon.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}
