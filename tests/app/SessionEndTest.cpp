#include "app/SessionEnd.h"
#include "window/ErrorDisplay.h"

#include <QApplication>
#include <QCloseEvent>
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
    case Request::DieDuringErrorBox: {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, [poll] {
            if (QApplication::activeModalWidget() != nullptr) {
                poll->deleteLater();
                QEvent quit(QEvent::Quit);
                QCoreApplication::sendEvent(qApp, &quit);
            }
        });
        poll->start(10);
        ShowError("File access denied");
        break;
    }
    case Request::Close:
        window.close();
        break;
    }
}
} // namespace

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
};

QTEST_MAIN(SessionEndTest)
#include "SessionEndTest.moc"
