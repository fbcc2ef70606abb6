/*
 * Starts the test program again as a child with a chosen platform and display, and checks how its
 * start-up ends. A separate process is needed because a fatal message ends the process it occurs
 * in. The parent passes each case through environment variables and one argument, then judges the
 * exit code and standard error. RunFatalMessageExitTest decides by the first argument whether a
 * process is that child or runs the tests.
 */
#include "app/FatalMessageExit.h"
#include "tests/support/QtTestMain.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <cstring>

// The test runs this class's program a second time as the launcher's stand-in: with this first
// argument it installs the fatal message exit, builds the application and stops before any event
// loop.
static constexpr char standIn[] = "--start-up";

class FatalMessageExitTest : public QObject {
    Q_OBJECT

private slots:
    void startUp_data() {
        QTest::addColumn<QString>("platform");   // QT_QPA_PLATFORM; unset when empty
        QTest::addColumn<QByteArray>("display"); // DISPLAY; unset when empty
        QTest::addColumn<QByteArray>("wayland"); // WAYLAND_DISPLAY; unset when empty
        QTest::addColumn<QString>("then"); // what the stand-in does once the application is built
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stderrPattern");
        // The platform's name is put in front of this. "[\s\S]*" crosses line ends, which "." does
        // not, so the name may stand in an earlier message, while the rest must be on one line
        // that begins with the launcher's prefix.
        const QString noPlugin = "[\\s\\S]*^Quorbel: .*no Qt platform plugin could be initialized";
        // With "xcb" asked for, the message speaks of DISPLAY alone; the next row leaves the
        // choice to Qt, and both variables are named.
        QTest::newRow("no display") << "xcb" << QByteArray() << QByteArray() << "" << 1
                                    << "^Quorbel: Cannot open a display: DISPLAY is not set\\.$";
        QTest::newRow("no display for the toolkit's choice")
            << "" << QByteArray() << QByteArray() << "" << 1
            << "^Quorbel: Cannot open a display: neither WAYLAND_DISPLAY nor DISPLAY is set\\.$";
        // The value holds the byte 0x1b followed by "[31m". The pattern wants the four characters
        // \x1b in place of that byte, so a raw control byte in the message would not match.
        QTest::newRow("a display that cannot be opened, named with its control bytes shown")
            << "xcb" << QByteArray(":4242\x1b[31m") << QByteArray() << "" << 1
            << "^Quorbel: Cannot open the display \":4242\\\\x1b\\[31m\" \\(DISPLAY\\)\\.$";
        QTest::newRow("the toolkit's choice, one display named")
            << "" << QByteArray(":no-such-display") << QByteArray() << "" << 1
            << "^Quorbel: Cannot open the display \":no-such-display\" \\(DISPLAY\\), and "
               "WAYLAND_DISPLAY is not set\\.$";
        QTest::newRow("platform plugin missing") << "nosuchplatform" << QByteArray() << QByteArray()
                                                 << "" << 1 << "\"nosuchplatform\"" + noPlugin;
        QTest::newRow("fatal message while the window is built")
            << "offscreen" << QByteArray() << QByteArray() << "fatal" << 1
            << "^Quorbel: The window's design cannot be read$";
        // The pattern starts at the line's beginning, so a warning that had been given the
        // launcher's prefix would not match.
        QTest::newRow("warnings pass through")
            << "offscreen" << QByteArray() << QByteArray() << "warning" << 0 << "^Just a warning$";
        // Without Qt's Wayland platform plugin a Wayland display cannot be opened, whatever it
        // is: the message names the missing plugin. Where the plugin is installed, the display
        // itself is the cause.
        const bool waylandPlugin =
            !QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms")
                 .entryList({"libqwayland*"}, QDir::Files)
                 .isEmpty();
        QTest::newRow("a Wayland display alone")
            << "" << QByteArray() << QByteArray("w1") << "" << 1
            << (waylandPlugin ? "^Quorbel: Cannot open the display \"w1\" \\(WAYLAND_DISPLAY\\), "
                                "and DISPLAY is not set\\.$"
                              : "^Quorbel: Cannot open the display \"w1\" \\(WAYLAND_DISPLAY\\): "
                                "Qt's Wayland platform plugin is not installed \\(Debian: "
                                "qt6-wayland\\), and DISPLAY is not set\\.$");
        QTest::newRow("a Wayland display and an X display")
            << "" << QByteArray(":no-such-display") << QByteArray("w1") << "" << 1
            << (waylandPlugin ? "^Quorbel: Cannot open the display \"w1\" \\(WAYLAND_DISPLAY\\) "
                                "or \":no-such-display\" \\(DISPLAY\\)\\.$"
                              : "^Quorbel: Cannot open the display \"w1\" \\(WAYLAND_DISPLAY\\) "
                                "or \":no-such-display\" \\(DISPLAY\\); Qt's Wayland platform "
                                "plugin is not installed \\(Debian: qt6-wayland\\)\\.$");
    }

    void startUp() {
        QFETCH(QString, platform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        QFETCH(QString, then);
        QFETCH(int, exitCode);
        QFETCH(QString, stderrPattern);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // What the tester's own session sets would otherwise decide the outcome: the displays, the
        // session type and the platform steer Qt's choice, and a message pattern would change the
        // text compared below.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_MESSAGE_PATTERN");
        environment.remove("XDG_SESSION_TYPE");
        environment.remove("QT_QPA_PLATFORM");
        if (!platform.isEmpty()) {
            environment.insert("QT_QPA_PLATFORM", platform);
        }
        if (!display.isEmpty()) {
            // Latin-1 turns each byte into one character, so the control byte of the test value is
            // kept.
            environment.insert("DISPLAY", QString::fromLatin1(display));
        }
        if (!wayland.isEmpty()) {
            environment.insert("WAYLAND_DISPLAY", QString::fromLatin1(wayland));
        }
        QProcess program;
        program.setProcessEnvironment(environment);

        // The first word picks this class in the test program and is gone when
        // RunFatalMessageExitTest sees its arguments: there argv[1] is standIn and argv[2] is
        // `then`.
        program.start(QCoreApplication::applicationFilePath(),
                      {"FatalMessageExitTest", standIn, then});
        // Also false when the program could not be started. The limit keeps a child that hangs
        // from blocking the tests.
        QVERIFY(program.waitForFinished(30000));

        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        // Checked before the exit code, which means nothing after a crash. Qt's default handling
        // of a fatal message aborts, so a handler that was not in place is caught here.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        // With this option "^" and "$" match at each line, so other output on standard error does
        // not spoil an anchored pattern.
        const QRegularExpression expected(stderrPattern, QRegularExpression::MultilineOption);
        QVERIFY2(expected.match(errors).hasMatch(), qPrintable(errors));
        if (exitCode == 0) {
            QVERIFY2(!errors.contains("Quorbel:"), qPrintable(errors));
        }
        if (platform != "nosuchplatform") {
            // Nothing sends the player to reinstall a program that only lacks a display.
            QVERIFY2(!errors.contains("Reinstalling"), qPrintable(errors));
        }
    }
};

// The exit is installed before QApplication is built, because its constructor loads the platform
// plugin and raises the fatal message when that fails. In the rows without a usable display the
// lines after it are not reached.
static int StartUp(int argc, char** argv) {
    InstallFatalMessageExit();
    QApplication application(argc, argv);
    // An empty word does nothing more, so a start-up that succeeded gives 0 and fails a row that
    // expects 1.
    const char* then = argc > 2 ? argv[2] : "";
    if (std::strcmp(then, "fatal") == 0) {
        qFatal("The window's design cannot be read");
    } else if (std::strcmp(then, "warning") == 0) {
        qWarning("Just a warning");
    }
    return 0;
}

static int RunFatalMessageExitTest(int argc, char** argv) {
    // Comes before any application object is built, since a process may hold only one and StartUp
    // builds its own.
    if (argc > 1 && std::strcmp(argv[1], standIn) == 0) {
        return StartUp(argc, argv);
    }
    // Needs no display, unlike QApplication, and has to exist for applicationFilePath to give the
    // path that startUp starts.
    QCoreApplication application(argc, argv);
    FatalMessageExitTest test;
    return QTest::qExec(&test, argc, argv);
}
QUORBEL_QT_TEST_RUN(FatalMessageExitTest, RunFatalMessageExitTest)

#include "FatalMessageExitTest.moc"
