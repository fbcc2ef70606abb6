#include "app/SessionEnd.h"
#include "app/Startup.h"
#include "tests/support/Files.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/StandInGame.h"
#include "tests/support/TestForm.h"
#include "window/ErrorDisplay.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {
// A window whose close operation saves and then ends the event loop, as the launcher's does.
class SavingWindow : public QWidget {
public:
    int saves = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++saves;
        event->accept();
        QCoreApplication::exit(0);
    }
};

// Sends the session manager's "die" as soon as a modal box is up.
void DieWhenABoxShows() {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        if (QApplication::activeModalWidget() != nullptr) {
            poll->deleteLater();
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        }
    });
    poll->start(10);
}

// Counts the launcher windows that were shown.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<TForm1*>(watched) != nullptr)
            ++count;
        return false;
    }
};

enum class Request { SessionManagerDie, PlatformQuit, PostedQuit, DieDuringErrorBox, Close };

void Send(Request request, QWidget& window) {
    switch (request) {
    case Request::SessionManagerDie: {
        // What Qt's X11 session management does on the session manager's "die".
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
        break;
    }
    case Request::PlatformQuit:
        QCoreApplication::quit();
        break;
    case Request::PostedQuit:
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        break;
    case Request::DieDuringErrorBox:
        DieWhenABoxShows();
        ShowError("File access denied");
        break;
    case Request::Close:
        window.close();
        break;
    }
}

class SessionEndTest : public QObject {
    Q_OBJECT

private slots:
    void endsTheLoopAndOnlyACloseRequestSaves_data() {
        QTest::addColumn<Request>("request");
        QTest::addColumn<bool>("sessionEnds");
        QTest::newRow("session manager's die") << Request::SessionManagerDie << true;
        QTest::newRow("quit through the platform") << Request::PlatformQuit << true;
        QTest::newRow("posted quit") << Request::PostedQuit << true;
        QTest::newRow("die while an error box is up") << Request::DieDuringErrorBox << true;
        QTest::newRow("request to close the window") << Request::Close << false;
    }

    void endsTheLoopAndOnlyACloseRequestSaves() {
        QFETCH(Request, request);
        QFETCH(bool, sessionEnds);
        SessionEnd sessionEnd(*qApp);
        SavingWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTimer::singleShot(0, &window, [&] { Send(request, window); });
        // Should the loop not end, fail instead of hanging.
        QTimer::singleShot(20000, &window, [] { QCoreApplication::exit(99); });
        const int exitCode = QApplication::exec();
        // What the end left queued must not count as the session's end either.
        QCoreApplication::sendPostedEvents();

        QCOMPARE(exitCode, 0);
        QCOMPARE(sessionEnd.ended(), sessionEnds);
        QCOMPARE(window.saves, sessionEnds ? 0 : 1);
        QCOMPARE(window.isVisible(), sessionEnds);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The session ends while the error box of the settings' load is up, before the window
    // shows: the launcher ends at once, shows no window and saves nothing.
    void sessionEndDuringTheStartUpErrorBox() {
        SessionEnd sessionEnd(*qApp);
        const std::string unreadable = "word\r\n1\r\n2\r\n4\r\nName\r\n\r\n";
        TestGameFolder folder(unreadable);
        ShownWindows shown;
        DieWhenABoxShows();
        QObject context;
        QTimer::singleShot(20000, &context, [] { QCoreApplication::exit(99); }); // not to hang

        QCOMPARE(RunLauncher(sessionEnd, folder.passwords), 0);
        QVERIFY(sessionEnd.ended());
        QCOMPARE(shown.count, 0);
        QCOMPARE(ReadBytes(folder.folder / "launcher.ini"), unreadable);
        QCOMPARE(folder.passwords.stores(), 0);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // Enter on "Start the game" queued right behind the session's end starts nothing and saves
    // nothing: the window handles no input once the session has ended.
    void inputQueuedBehindTheSessionEndRunsNoHandler() {
        SessionEnd sessionEnd(*qApp);
        const std::string settings = "2\r\n1\r\n2\r\n4\r\nName\r\n\r\n";
        TestGameFolder folder(settings);
        StandInGame game(folder.folder.path());
        QObject context;
        QTimer::singleShot(0, &context, [] {
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
            QCoreApplication::postEvent(
                Form1->Button1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        });
        QTimer::singleShot(20000, &context, [] { QCoreApplication::exit(99); }); // not to hang

        QCOMPARE(RunLauncher(sessionEnd, folder.passwords), 0);
        QVERIFY(sessionEnd.ended());
        QCOMPARE(ReadBytes(folder.folder / "launcher.ini"), settings);
        QCOMPARE(folder.passwords.stores(), 0);
        QVERIFY(game.Starts().empty());
    }
};

} // namespace

QUORBEL_QT_TEST(SessionEndTest)
#include "SessionEndTest.moc"
