// The radio group's buttons share its width in columns, whether the items or the size come first.

#include "window/controls/RadioGroup.h"
#include "tests/support/QtTestMain.h"

#include <QRadioButton>
#include <QTest>

class RadioGroupTest : public QObject {
    Q_OBJECT

private slots:
    void columnsFollowTheWidthWhateverTheOrder();
};

namespace {
QList<QRect> Geometries(const TRadioGroup& group) {
    QList<QRect> geometries;
    for (const QRadioButton* button : group.Buttons())
        geometries.append(button->geometry());
    return geometries;
}
} // namespace

void RadioGroupTest::columnsFollowTheWidthWhateverTheOrder() {
    const QStringList items{"Windowed", "Fullscreen"};
    TRadioGroup sizedFirst;
    sizedFirst.setGeometry(8, 51, 204, 34);
    sizedFirst.SetItems(items, 2);
    TRadioGroup itemsFirst;
    itemsFirst.SetItems(items, 2);
    itemsFirst.setGeometry(8, 51, 204, 34);
    sizedFirst.show();
    itemsFirst.show();

    // Two columns of (204 - 10) / 2 pixels from the inset of 8.
    const QList<QRect> expected{QRect(8, 14, 97, 16), QRect(105, 14, 97, 16)};
    QCOMPARE(Geometries(sizedFirst), expected);
    QCOMPARE(Geometries(itemsFirst), expected);

    sizedFirst.resize(110, 34);
    QCOMPARE(Geometries(sizedFirst), (QList<QRect>{QRect(8, 14, 50, 16), QRect(58, 14, 50, 16)}));
}

QUORBEL_QT_TEST(RadioGroupTest)
#include "RadioGroupTest.moc"
