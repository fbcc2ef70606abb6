// The pictures built into the program, read without Qt's search through its image plugins: they
// come out exactly as Qt's own readers give them, and a JPEG that libjpeg cannot read gives a null
// image instead of ending the program.

#include "window/Pictures.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestForm.h"
#include "window/JpegPicture.h"
#include "window/controls/Image.h"

#include <QTest>

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void picturesAreWhatQtReads();
    void backgroundDecodedAheadIsTheSame();
    void unreadableJpegGivesNullImage_data();
    void unreadableJpegGivesNullImage();
};

void PicturesTest::picturesAreWhatQtReads() {
    // The built-in pictures are there from the program's start, before any use.
    QVERIFY(QFile::exists(":/background.jpg"));
    QVERIFY(QFile::exists(":/icon.png"));
    const QImage background = BackgroundPicture().toImage();
    const QImage qtBackground(":/background.jpg");
    QVERIFY(!qtBackground.isNull());
    QCOMPARE(background.convertToFormat(QImage::Format_RGB32),
             qtBackground.convertToFormat(QImage::Format_RGB32));

    const QImage icon = LauncherIcon().pixmap(32, 32).toImage();
    QCOMPARE(icon, QIcon(":/icon.png").pixmap(32, 32).toImage());
    QVERIFY(icon.hasAlphaChannel());
}

// Decoded ahead on a thread of its own, the background comes out as when it is asked for, and the
// window shows that one without decoding it again; the one decoded ahead is taken once, and the
// next one asked for is decoded again.
void PicturesTest::backgroundDecodedAheadIsTheSame() {
    const QImage asked = BackgroundPicture().toImage();
    QVERIFY(!asked.isNull());
    const int decodes = BackgroundDecodes();
    DecodeBackgroundAhead();
    DecodeBackgroundAhead(); // one is under way already: nothing more
    QTRY_COMPARE(BackgroundDecodes(), decodes + 1);
    {
        const TestForm form;
        const auto* image = form.findChild<const TImage*>(QStringLiteral("Image1"));
        QVERIFY(image);
        QCOMPARE(image->Picture().toImage(), asked);
    }
    QCOMPARE(BackgroundDecodes(), decodes + 1); // the window took the one decoded ahead
    QCOMPARE(BackgroundPicture().toImage(), asked);
    QCOMPARE(BackgroundDecodes(), decodes + 2);
}

void PicturesTest::unreadableJpegGivesNullImage_data() {
    QTest::addColumn<QByteArray>("data");
    QFile file(":/background.jpg");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray jpeg = file.readAll();
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("no JPEG") << QByteArray("\x89PNG\r\n\x1a\n not a JPEG at all");
    QTest::newRow("header cut short") << jpeg.left(100);
    QTest::newRow("start marker only") << jpeg.left(2);
}

void PicturesTest::unreadableJpegGivesNullImage() {
    QFETCH(QByteArray, data);
    QVERIFY(DecodeJpeg(data).isNull());
}

QUORBEL_QT_TEST(PicturesTest)
#include "PicturesTest.moc"
