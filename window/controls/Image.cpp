#include "window/controls/Image.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TImage::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    // One picture pixel per device pixel: on a scaled screen the picture keeps its own size.
    QPixmap unscaled = picture_;
    unscaled.setDevicePixelRatio(devicePixelRatioF());
    painter.drawPixmap(0, 0, unscaled);
}

#include "moc_Image.cpp"
