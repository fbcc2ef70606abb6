#include "window/ErrorDisplay.h"
#include "launch/ErrorBoxText.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/QtTestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

class ErrorDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QGuiApplication::setApplicationDisplayName("Quorbel"); }

    void boxText_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("ends in a letter")
            << QByteArray("File access denied") << QByteArray("File access denied.");
        QTest::newRow("ends in a digit") << QByteArray("Error 32") << QByteArray("Error 32.");
        QTest::newRow("ends in a slash, code 47") << QByteArray("bin/") << QByteArray("bin/.");
        QTest::newRow("ends in a byte above 127") << QByteArray("Zugriff verweigert f\xC3\xBC")
                                                  << QByteArray("Zugriff verweigert f\xC3\xBC.");
        QTest::newRow("ends in a period") << QByteArray("Done.") << QByteArray("Done.");
        QTest::newRow("ends in a hyphen, code 45") << QByteArray("a -") << QByteArray("a -");
        QTest::newRow("ends in a blank") << QByteArray("Trailing ") << QByteArray("Trailing ");
        QTest::newRow("ends in an exclamation mark") << QByteArray("Stop!") << QByteArray("Stop!");
        QTest::newRow("ends in a parenthesis") << QByteArray("(code 5)") << QByteArray("(code 5)");
        QTest::newRow("ends in a line break")
            << QByteArray("Two\nlines\n") << QByteArray("Two\nlines\n");
        QTest::newRow("only a period") << QByteArray(".") << QByteArray(".");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }

    void boxText() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(ErrorBoxText(message.toStdString())), text);
    }

    void boxWithoutWindowIsAnApplicationModalErrorWithOneOkButton() {
        MessageBoxRecorder recorder;
        ShowError("Datei f\xC3\xBCr Quorbel gesperrt <b>jetzt</b>");

        QCOMPARE(recorder.boxes().size(), 1u);
        const SeenMessageBox& box = recorder.boxes().front();
        QCOMPARE(box.text, QString::fromUtf8("Datei für Quorbel gesperrt <b>jetzt</b>."));
        QCOMPARE(box.textFormat, Qt::PlainText);
        QCOMPARE(box.caption, QString("Quorbel"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QCOMPARE(box.owner, nullptr);
    }

    void boxBelongsToTheActiveWindowWhichGetsBackItsFocus() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit;
        auto* second = new QLineEdit;
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        second->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), second);

        MessageBoxRecorder recorder;
        ShowError("File access denied");

        QCOMPARE(recorder.boxes().size(), 1u);
        QCOMPARE(recorder.boxes().front().owner, &window);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QTRY_COMPARE(QApplication::focusWidget(), second);
    }
};

QUORBEL_QT_TEST(ErrorDisplayTest)
#include "ErrorDisplayTest.moc"
