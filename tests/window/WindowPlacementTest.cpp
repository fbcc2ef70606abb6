// Where the launcher window goes when first shown.

#include "window/WindowPlacement.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestForm.h"
#include "window/Unit1.h"

#include <QScreen>
#include <QTest>

// Checks the centring arithmetic on plain rectangles, then a real window against the same
// function. The table rows go straight to CentredPosition, so no screens of those sizes are
// needed. The last test takes its expected point from the actual primary screen and shows the form
// twice, to tell the first showing from a later one.
class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void centred_data();
    void centred();
    void placedOnceWhenFirstShown();
};

void WindowPlacementTest::centred_data() {
    QTest::addColumn<QRect>("primary");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768)
                                << QPoint(392, 301);
    QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1080)
                                 << QPoint(840, 457);
    // 1025 - 240 = 785 halves to 392, and 770 - 165 = 605 halves to 302.
    QTest::newRow("odd differences drop the remainder")
        << QRect(0, 0, 1025, 770) << QRect(0, 0, 1025, 770) << QPoint(392, 302);
    QTest::newRow("screen smaller than the window")
        << QRect(0, 0, 200, 100) << QRect(0, 0, 200, 100) << QPoint(0, 0);
    QTest::newRow("primary screen right of another")
        << QRect(1280, 0, 1920, 1080) << QRect(0, 0, 3200, 1080) << QPoint(2120, 457);
    // Half of 200 - 240 is -20, which stays because this desktop begins at -1280; the height's
    // negative half is raised to the desktop's top, 0.
    QTest::newRow("small primary, desktop reaching further left")
        << QRect(0, 0, 200, 100) << QRect(-1280, 0, 1480, 1024) << QPoint(-20, 0);
}

void WindowPlacementTest::centred() {
    QFETCH(QRect, primary);
    QFETCH(QRect, desktop);
    QFETCH(QPoint, position);
    QCOMPARE(CentredPosition(primary, desktop, QSize(240, 165)), position);
}

void WindowPlacementTest::placedOnceWhenFirstShown() {
    TestForm form;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint centre =
        CentredPosition(screen->geometry(), screen->virtualGeometry(), {240, 165});
    // Without this check, a form already built at the centre would pass even if showing it moved
    // nothing.
    QVERIFY(form.pos() != centre);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.pos(), centre);
    QCOMPARE(form.frameGeometry(), form.geometry()); // no frame
    QCOMPARE(form.size(), QSize(240, 165));

    form.hide();
    form.move(5, 7);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.pos(), QPoint(5, 7));
}

QUORBEL_QT_TEST(WindowPlacementTest)
#include "WindowPlacementTest.moc"
