/*
 * Moves a simulated mouse over a small active window and checks when hint windows come up, where
 * they lie and when they go. For each test, init builds the window and its controls afresh and
 * attaches a controller through Watch. A HintWindowWatcher made inside the test then counts the
 * hint windows that come up, while its Visible looks only at the present moment. Tests that expect
 * a hint poll with the QTRY macros; tests that expect none run the event loop past the rest time
 * and then count.
 */
#include "window/HintController.h"
#include "tests/support/QtTestMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <vector>

namespace {
// Every hint window that comes up, whatever shows it: the controller's or Qt's own tooltip.
class HintWindowWatcher : public QObject {
public:
    struct Shown {
        QString text;
        QPoint topLeft;
    };

    // A filter on the application sees events before their receivers do. Hints shown before this
    // point are not recorded, so tests create the watcher ahead of the move they study. QObject's
    // destructor removes the filter, so a watcher on the stack needs no clean-up.
    HintWindowWatcher() { qApp->installEventFilter(this); }

    const std::vector<Shown>& shown() const { return shown_; }

    // The text of the hint window on screen now, or a null string.
    static QString Visible() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* label = qobject_cast<QLabel*>(widget);
            if (label != nullptr && label->windowType() == Qt::ToolTip && label->isVisible()) {
                return label->text();
            }
        }
        return QString();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = qobject_cast<QLabel*>(watched);
        if (event->type() == QEvent::Show && label != nullptr &&
            label->windowType() == Qt::ToolTip) {
            // Text and place are copied at the Show event, so the record stays valid after the
            // label has changed or gone. A top-level widget's geometry is in screen coordinates,
            // which lets a test compare it with mapToGlobal.
            shown_.push_back({label->text(), label->geometry().topLeft()});
        }
        return false;
    }

private:
    std::vector<Shown> shown_;
};

// Short times, so that a test of a hint that does not come waits milliseconds. The moves of
// movesRestartTheRest need a rest long against a loaded machine's timer delays.
constexpr HintTimes kQuick{50, 300};
constexpr HintTimes kSteady{400, 2500};

// Runs the event loop until a timer of twice the rest time has fired. A hint whose rest started
// before this call would come up first: timers fire in the order in which they are due.
void LetTheRestPauseGoBy(const HintTimes& times = kQuick) {
    QEventLoop loop;
    QTimer::singleShot(2 * times.restMs, &loop, &QEventLoop::quit);
    loop.exec();
}

class HintControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window = new QWidget;
        window->setGeometry(100, 100, 240, 165);
        name = new QLineEdit(window);
        name->setGeometry(10, 10, 120, 21);
        password = new QLineEdit(window);
        password->setGeometry(10, 40, 120, 21);
        label = new QLabel("Server name", window);
        label->setGeometry(10, 70, 120, 21);
        plain = new QLineEdit(window);
        plain->setGeometry(10, 100, 120, 21);
        // Qt's own tooltip of a watched control never shows.
        name->setToolTip("Qt's own tooltip");
        Watch(kQuick);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Parks the pointer on bare window, right of all the controls, which end at x = 130. The
        // first move of a test onto a control is therefore an entry.
        QTest::mouseMove(window, QPoint(200, 150));
    }

    void cleanup() {
        delete window; // and the hints with it
        // The test object lives on through all its tests, and Watch deletes whatever hints points
        // to. Without this reset the next init would delete the controller a second time.
        hints = nullptr;
    }

    void showsOnceAfterRestingBelowThePointerAndHidesAfterItsTime() {
        HintWindowWatcher watcher;
        const QPoint on(30, 10);
        QTest::mouseMove(name, on);
        QVERIFY(watcher.shown().empty());

        QTRY_COMPARE(HintWindowWatcher::Visible(), QString("The name of the server"));
        const QPoint pointer = name->mapToGlobal(on);
        const QPoint topLeft = watcher.shown().front().topLeft;
        QVERIFY2(topLeft.y() > pointer.y() && topLeft.y() <= pointer.y() + 32,
                 "just below the pointer");
        QVERIFY(qAbs(topLeft.x() - pointer.x()) <= 16);

        QTRY_VERIFY_WITH_TIMEOUT(HintWindowWatcher::Visible().isNull(), 20 * kQuick.shownMs);
        // Still inside the same edit, at (35, 12): once its hint has run out, a move without
        // leaving must not bring it back.
        QTest::mouseMove(name, on + QPoint(5, 2));
        LetTheRestPauseGoBy();
        QCOMPARE(watcher.shown().size(), 1u);

        // A new entry shows it again.
        QTest::mouseMove(label);
        QTest::mouseMove(name, on);
        QTRY_COMPARE(watcher.shown().size(), 2u);
        QCOMPARE(watcher.shown().back().text, QString("The name of the server"));
    }

    void movesRestartTheRest() {
        Watch(kSteady);
        HintWindowWatcher watcher;
        QTest::mouseMove(password, QPoint(10, 10));
        // Moves at less than the rest pause apart: no hint before the pointer rests.
        QTimer mover;
        int moves = 0;
        std::size_t shownWhileMoving = 0;
        connect(&mover, &QTimer::timeout, [&] {
            QTest::mouseMove(password, QPoint(10 + 5 * ++moves, 10));
            if (moves == 5) {
                // The count is taken at the fifth move, because by the time the wait below ends a
                // hint has rightly come up.
                shownWhileMoving = watcher.shown().size();
                mover.stop();
            }
        });
        // A move every 400 * 2 / 5 = 160 ms, so five moves take 800 ms. A rest counted from the
        // first entry would end at 400 ms, amid the moves, and shownWhileMoving would not be 0.
        mover.start(kSteady.restMs * 2 / 5);
        QTRY_COMPARE(watcher.shown().size(), 1u);
        QCOMPARE(moves, 5);
        QCOMPARE(shownWhileMoving, 0u);
        QCOMPARE(watcher.shown().front().text, QString("The password of the server"));
    }

    void leavingHidesAtOnce_data() {
        QTest::addColumn<QPoint>("to"); // in the window
        QTest::addColumn<QString>("next");
        QTest::newRow("onto a control without a hint") << QPoint(20, 75) << QString();
        QTest::newRow("onto another edit") << QPoint(20, 45) << "The password of the server";
        QTest::newRow("onto the window") << QPoint(200, 150) << QString();
        QTest::newRow("out of the window") << QPoint(300, 75) << QString();
    }

    void leavingHidesAtOnce() {
        QFETCH(QPoint, to);
        QFETCH(QString, next);
        HintWindowWatcher watcher;
        QTest::mouseMove(name, QPoint(20, 10));
        QTRY_VERIFY(!HintWindowWatcher::Visible().isNull());

        QTest::mouseMove(window, to);
        // Checked without waiting, since a polling check would also pass for a hint that merely
        // ran out of time.
        QVERIFY(HintWindowWatcher::Visible().isNull());
        if (next.isNull()) {
            LetTheRestPauseGoBy();
            // The one hint counted is that of the name edit; a second would mean that the new
            // place had brought up its own.
            QCOMPARE(watcher.shown().size(), 1u);
        } else {
            QTRY_COMPARE(HintWindowWatcher::Visible(), next);
        }
    }

    void noHint_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("label") << "label";
        QTest::newRow("edit without a hint") << "plain";
        QTest::newRow("edit whose hint was taken away") << "password";
        QTest::newRow("window not active") << "inactive";
    }

    void noHint() {
        QFETCH(QString, where);
        QWidget other;
        QWidget* target = name;
        if (where == "label") {
            target = label;
        } else if (where == "plain") {
            target = plain;
        } else if (where == "password") {
            hints->SetHint(password, QString());
            target = password;
        } else {
            // Starts at x = 400, clear of the main window's right edge at 340, so it takes the
            // activation without covering the target.
            other.setGeometry(400, 100, 100, 100);
            other.show();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        HintWindowWatcher watcher;

        QTest::mouseMove(target, QPoint(20, 10));
        LetTheRestPauseGoBy();
        QCOMPARE(watcher.shown().size(), 0u);
    }

    void hintComesOnceTheWindowIsActiveAgain() {
        QWidget other;
        other.setGeometry(400, 100, 100, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::mouseMove(name, QPoint(20, 10));
        LetTheRestPauseGoBy();
        QVERIFY(HintWindowWatcher::Visible().isNull());

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Two pixels on within the same edit. The pointer entered while the window was inactive,
        // so here a plain move must be enough to bring the hint.
        QTest::mouseMove(name, QPoint(22, 10));
        QTRY_COMPARE(HintWindowWatcher::Visible(), QString("The name of the server"));
    }

private:
    void Watch(const HintTimes& times) {
        // Null on the first call of a test, where delete does nothing; a test that calls Watch
        // again replaces the controller from init. Only name and password get hints, and the
        // noHint rows rely on label and plain having none.
        delete hints;
        hints = new HintController(window, times);
        hints->SetHint(name, "The name of the server");
        hints->SetHint(password, "The password of the server");
    }

    QWidget* window = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* password = nullptr;
    QLabel* label = nullptr;
    QLineEdit* plain = nullptr;
    HintController* hints = nullptr;
};

} // namespace

QUORBEL_QT_TEST(HintControllerTest)
#include "HintControllerTest.moc"
