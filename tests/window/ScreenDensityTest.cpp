// The launcher window on a screen of 120 dots per inch, a scale of 1.25: the window and its
// controls grow with the screen, and the background picture keeps its own pixels at the top-left
// corner, with the window's colour to its right and below it.

#include "tests/support/QtTestMain.h"
#include "tests/support/TestForm.h"
#include "window/Pictures.h"
#include "window/Unit1.h"

#include <QTest>

class ScreenDensityTest : public QObject {
    Q_OBJECT

private slots:
    void windowGrowsPictureKeepsItsPixels();
};

void ScreenDensityTest::windowGrowsPictureKeepsItsPixels() {
    TestForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.devicePixelRatioF(), 1.25);

    const QImage shown = form.grab().toImage();
    QCOMPARE(shown.size(), QSize(300, 206));
    const QImage picture = BackgroundPicture().toImage();
    QCOMPARE(picture.size(), QSize(240, 165));
    for (const QPoint& at : {QPoint(0, 0), QPoint(100, 5), QPoint(239, 4), QPoint(5, 164)})
        QCOMPARE(shown.pixelColor(at).name(), picture.pixelColor(at).name());
    for (const QPoint& at : {QPoint(240, 4), QPoint(299, 0), QPoint(4, 205), QPoint(299, 205)})
        QCOMPARE(shown.pixelColor(at).name(), QString("#80aa00"));

    // The controls and their text grow by the same scale.
    QCOMPARE(form.Button1->grab().size(), QSize(113, 31));
    QCOMPARE(form.font().pixelSize(), 11); // in device-independent pixels
}

static int RunScreenDensityTest(int argc, char* argv[]) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "1");
    qputenv("QT_SCALE_FACTOR", "1.25");
    QApplication application(argc, argv);
    ScreenDensityTest test;
    return QTest::qExec(&test, argc, argv);
}
QUORBEL_QT_TEST_RUN(ScreenDensityTest, RunScreenDensityTest)

#include "ScreenDensityTest.moc"
