/*
 * Checks the message box that ShowError brings up, first with no window open and then over an
 * active one. Each test sets up its MessageBoxRecorder before the call and reads the recorded box
 * afterwards. The caption expected in the first test is the display name that initTestCase sets
 * for the whole run.
 */
#include "window/ErrorDisplay.h"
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

    void boxWithoutWindowIsAnApplicationModalErrorWithOneOkButton() {
        MessageBoxRecorder recorder;
        ShowError("Datei f\xC3\xBCr Quorbel gesperrt <b>jetzt</b>");

        QCOMPARE(recorder.boxes().size(), 1u);
        const SeenMessageBox& box = recorder.boxes().front();
        // The message gets a full stop at its end, and its tags stay visible as typed, since the
        // box shows plain text.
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
        // Focus goes to the second field, so that a return to the first one would be noticed.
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
