/*
 * Checks that Guarded runs a body and returns true when it finishes, and that a throw inside it
 * ends in one message box and a false result. Fail turns the Failure of a data row into the
 * matching throw. The last test puts Guarded inside handlers that Qt itself calls. In each test
 * the recorder exists before the first error is raised, so that its boxes can be counted.
 */
#include "window/Guarded.h"
#include "launch/Exception.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/QtTestMain.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

namespace {
enum class Failure { Exception, EmptyException, StandardException, Other };

void Fail(Failure failure) {
    switch (failure) {
    case Failure::Exception:
        throw Exception("Invalid numeric input");
    case Failure::EmptyException:
        throw Exception("");
    case Failure::StandardException:
        throw std::out_of_range("Index out of range");
    // An int carries no message, so the box can only show a general text.
    case Failure::Other:
        throw 42;
    }
}

class GuardedTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QGuiApplication::setApplicationDisplayName("Quorbel"); }

    void errorIsShownAndWhatWasDoneStaysDone_data() {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("text");
        QTest::newRow("Exception") << Failure::Exception << "Invalid numeric input.";
        // An empty message stays empty: no full stop is added to it.
        QTest::newRow("Exception with an empty message") << Failure::EmptyException << "";
        QTest::newRow("standard exception") << Failure::StandardException << "Index out of range.";
        QTest::newRow("anything else") << Failure::Other << "Unexpected error.";
    }

    void errorIsShownAndWhatWasDoneStaysDone() {
        QFETCH(Failure, failure);
        QFETCH(QString, text);
        MessageBoxRecorder recorder;
        int steps = 0;

        const bool finished = Guarded([&] {
            ++steps;
            Fail(failure);
            ++steps;
        });

        QVERIFY(!finished);
        // One step, not two or none: the throw cut the body short before the second increment, and
        // the first was not undone.
        QCOMPARE(steps, 1);
        QCOMPARE(recorder.boxes().size(), 1u);
        QCOMPARE(recorder.boxes().front().text, text);
    }

    void bodyThatSucceedsShowsNothing() {
        MessageBoxRecorder recorder;
        int steps = 0;
        QVERIFY(Guarded([&] { ++steps; }));
        QCOMPARE(steps, 1);
        QVERIFY(recorder.boxes().empty());
    }

    // Handlers run from Qt's event dispatch: an error in one is shown, and the event loop goes
    // on to the next event.
    void errorsInHandlersCalledByQtLeaveTheEventLoopRunning() {
        QPushButton button("Start the server");
        int presses = 0;
        connect(&button, &QPushButton::clicked, [&] {
            Guarded([&] {
                ++presses;
                throw Exception("Cannot start bin/quorbel.exe: No such file or directory");
            });
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        MessageBoxRecorder recorder;

        QTest::mouseClick(&button, Qt::LeftButton);
        // Both calls are queued for the same object, so they run in the order they were posted.
        // The flag can therefore turn true only after the loop has got past the call that throws.
        bool nextEventRan = false;
        QMetaObject::invokeMethod(
            &button, [] { Guarded([] { throw std::runtime_error("queued"); }); },
            Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            &button, [&] { nextEventRan = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(nextEventRan);
        // A second click shows that the button's handler still runs after the earlier errors.
        QTest::mouseClick(&button, Qt::LeftButton);

        QCOMPARE(presses, 2);
        // Three boxes for two presses: first click, queued call, second click, in that order.
        QCOMPARE(recorder.boxes().size(), 3u);
        QCOMPARE(recorder.boxes()[0].text,
                 QString("Cannot start bin/quorbel.exe: No such file or directory."));
        QCOMPARE(recorder.boxes()[1].text, QString("queued."));
    }
};

} // namespace

QUORBEL_QT_TEST(GuardedTest)
#include "GuardedTest.moc"
