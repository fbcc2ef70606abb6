#pragma once

// The Qt Test classes of tests/window, tests/window/controls and tests/app, built into one
// program whose first argument names the class to run; the arguments after it go to Qt Test:
//   QtTests LifecycleTest closeRequests

#include <QApplication>
#include <QTest>

// A class's main: its application, its run of Qt Test, its exit status.
using QtTestRun = int (*)(int argc, char* argv[]);

// Makes `run` the main of the class called `name`; true, for the static that registers it.
bool RegisterQtTest(const char* name, QtTestRun run);

// In place of QTEST_MAIN: the same application (a QApplication at 96 dots per inch), under the
// class's name.
#define QUORBEL_QT_TEST(TestClass)                                                                 \
    static int Run##TestClass(int argc, char* argv[]) {                                            \
        QApplication application(argc, argv);                                                      \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                           \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }                                                                                              \
    [[maybe_unused]] static const bool registered##TestClass =                                     \
        RegisterQtTest(#TestClass, Run##TestClass);

// For a class that makes its application itself: `run` is its main.
#define QUORBEL_QT_TEST_RUN(TestClass, run)                                                        \
    [[maybe_unused]] static const bool registered##TestClass = RegisterQtTest(#TestClass, run);
