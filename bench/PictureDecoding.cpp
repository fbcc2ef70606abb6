// Decodes the background picture in one of two ways and prints "cold_us warm_us rss_kb": the first
// decoding in a fresh process (with whatever it loads), the mean of 200 more, and the growth of
// the peak resident memory over the first decoding.
//
//     PictureDecoding libjpeg|qt

#include "window/JpegPicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QImage Decode(bool withQt, const QByteArray& data) {
    if (!withQt)
        return DecodeJpeg(data);
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 2 || (std::strcmp(argv[1], "libjpeg") != 0 && std::strcmp(argv[1], "qt") != 0)) {
        std::fprintf(stderr, "usage: PictureDecoding libjpeg|qt\n");
        return 2;
    }
    const bool withQt = std::strcmp(argv[1], "qt") == 0;
    QFile file(QStringLiteral(":/background.jpg"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no background picture\n");
        return 1;
    }
    const QByteArray data = file.readAll();

    const long before = PeakKilobytes();
    QElapsedTimer timer;
    timer.start();
    const QImage first = Decode(withQt, data);
    const qint64 coldNs = timer.nsecsElapsed();
    const long grown = PeakKilobytes() - before;
    if (first.size() != QSize(240, 165)) {
        std::fprintf(stderr, "decoding failed\n");
        return 1;
    }
    constexpr int kRepeats = 200;
    timer.restart();
    for (int i = 0; i < kRepeats; ++i)
        Decode(withQt, data);
    const qint64 warmNs = timer.nsecsElapsed() / kRepeats;
    std::printf("%lld %lld %ld\n", coldNs / 1000, warmNs / 1000, grown);
    return 0;
}
