// The launcher window's life: start-up with the settings loaded into the controls, the start
// buttons, the one close operation with its save, and the end of the desktop session.

#include "app/SessionEnd.h"
#include "tests/support/Files.h"
#include "tests/support/MakeSettings.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/StandInGame.h"
#include "tests/support/SystemRunsWindowsPrograms.h"
#include "tests/support/TestForm.h"
#include "tests/support/WindowsStandInGame.h"

#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

namespace {

// Runs the program's event loop with `action` as its first event. True when the action ended
// the program: it told the event loop to end with code 0. Event processing stops once the loop is
// told to end, so the fallback that ends it with 1 runs only when the action did not.
bool EndsTheProgram(const std::function<void()>& action) {
    QObject context; // takes the fallback along when the program ended before it
    QTimer::singleShot(0, &context, [&] {
        action();
        QTimer::singleShot(0, &context, [] { QCoreApplication::exit(1); });
    });
    return QCoreApplication::exec() == 0;
}

bool Exists(const fs::path& file) {
    return fs::exists(file);
}
} // namespace

class LifecycleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationDisplayName("Quorbel"); }
    void badNumberIsShownBeforeTheWindow();
    void settingsFillTheControls();
    void startTheGameStartsSavesAndEnds();
    void startTheGameThatCannotStartStaysOpen_data();
    void startTheGameThatCannotStartStaysOpen();
    void startTheServerTwiceSavesNothing();
    void repeatedEnterStartsTheGameOnce();
    void closeRequests_data();
    void closeRequests();
    void failedSaveKeepsTheWindowOpenUntilALaterClose();
    void secondFailedSaveEndsTheProgram();
    void refusedPasswordIsShownAndTheLauncherEnds();
    void failedPasswordReadIsShownOnce_data();
    void failedPasswordReadIsShownOnce();
    void unreadPasswordStartsNoServerUntilEdited();
    void sessionEndSavesNothing();
    void bytesPassThroughTheControls();

private:
    MessageBoxRecorder boxes;
};

void LifecycleTest::badNumberIsShownBeforeTheWindow() {
    boxes.clear();
    TestForm form("3\r\nword\r\n0\r\n9\r\nName\r\n\r\n");

    QCOMPARE(boxes.boxes().size(), 1u);
    const SeenMessageBox& box = boxes.boxes().front();
    QCOMPARE(box.text, QString("Invalid numeric input."));
    QCOMPARE(box.caption, QString("Quorbel"));
    QCOMPARE(box.owner, nullptr);
    QVERIFY(!form.isVisible());
    // Line 1 was read before the error; everything after it keeps its design value.
    const LaunchSettings shown = form.Settings();
    QCOMPARE(shown.resolutionIndex, 3);
    QCOMPARE(static_cast<int>(shown.windowModeIndex), 1);
    QCOMPARE(shown.detailIndex, 2);
    QCOMPARE(shown.playersText, std::string("4"));
    QCOMPARE(shown.serverName, std::string("My Quorbel Server"));
    QCOMPARE(form.passwords.fetches(), 0);
}

void LifecycleTest::settingsFillTheControls() {
    boxes.clear();
    TestForm form("5\r\n0\r\n-1\r\n 16 \r\nFriday Arena\r\n\r\n");
    QVERIFY(boxes.boxes().empty());
    QCOMPARE(form.ComboBox1->currentText(), QString("1280 x 720"));
    QCOMPARE(form.RadioGroup1->ItemIndex(), 0);
    QCOMPARE(form.ComboBox3->ItemIndex(), -1);
    QCOMPARE(form.Edit4->text(), QString(" 16 "));
    QCOMPARE(form.Edit2->text(), QString("Friday Arena"));
    QCOMPARE(form.passwords.fetches(), 1);
}

void LifecycleTest::startTheGameStartsSavesAndEnds() {
    TestForm form;
    StandInGame game(form.folder.path());
    form.RadioGroup1->SetItemIndex(0);
    form.show();

    QVERIFY(EndsTheProgram([&] { form.Button1->click(); }));
    QVERIFY(game.WaitForStarts(1));
    QCOMPARE(game.Starts()[0].arguments, (Arguments{"-w1024", "-h768", "-t", "-f2"}));
    QCOMPARE(ReadBytes(form.folder / "launcher.ini"),
             std::string("2\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n"));
}

void LifecycleTest::startTheGameThatCannotStartStaysOpen_data() {
    QTest::addColumn<bool>("windowsProgram");
    QTest::addColumn<QString>("text");
    QTest::newRow("no program") << false
                                << QString("Cannot start bin/quorbel.exe: No such file or "
                                           "directory.");
    QTest::newRow("Windows program without Wine")
        << true
        << QString("Cannot start bin/quorbel.exe: it is a Windows program, and Wine could not "
                   "be started: No such file or directory.");
}

void LifecycleTest::startTheGameThatCannotStartStaysOpen() {
    QFETCH(bool, windowsProgram);
    QFETCH(QString, text);
    TestForm form;
    std::optional<WindowsStandInGame> game;
    if (windowsProgram) {
        if (SystemRunsWindowsPrograms()) {
            QSKIP(kSystemRunsWindowsPrograms);
        }
        game.emplace(form.folder.path());
    }
    form.show();
    boxes.clear();

    qputenv("WINE", QByteArray("no-wine/wine"));
    const bool ended = EndsTheProgram([&] { form.Button1->click(); });
    qunsetenv("WINE");
    QVERIFY(!ended);
    QCOMPARE(boxes.boxes().size(), 1u);
    QCOMPARE(boxes.boxes()[0].text, text);
    QVERIFY(form.isVisible());
    QVERIFY(!Exists(form.folder / "launcher.ini"));
}

void LifecycleTest::startTheServerTwiceSavesNothing() {
    TestForm form;
    StandInGame game(form.folder.path());
    form.show();
    form.TabSet1->SetTabIndex(1);
    form.Edit3->setText("s3cret");

    QVERIFY(!EndsTheProgram([&] {
        form.Button2->click();
        form.Button2->click();
    }));
    QVERIFY(game.WaitForStarts(2));
    const Arguments server{"-d", "-c4", "-nMy Quorbel Server", "-ps3cret"};
    QCOMPARE(game.Starts()[0].arguments, server);
    QCOMPARE(game.Starts()[1].arguments, server);
    QVERIFY(!Exists(form.folder / "launcher.ini"));
    QCOMPARE(form.passwords.stores(), 0);
}

// Presses that come after the close has succeeded, before the program has ended, run nothing.
void LifecycleTest::repeatedEnterStartsTheGameOnce() {
    TestForm form;
    StandInGame game(form.folder.path());
    form.Edit3->setText("typed"); // so that the close's save stores it, once
    form.show();
    form.Button1->setFocus(Qt::TabFocusReason);

    QVERIFY(EndsTheProgram([&] {
        for (int press = 0; press < 4; ++press)
            QTest::keyClick(form.Button1, Qt::Key_Return);
        form.Button2->click();
        form.Button3->click();
        form.close();
    }));
    QVERIFY(game.WaitForStarts(1));
    QCOMPARE(game.Starts().size(), 1u);
    QCOMPARE(form.passwords.stores(), 1);
}

// Every way to ask for the close runs the same close operation: it saves, then ends.
void LifecycleTest::closeRequests_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Close button") << 0;
    QTest::newRow("window manager's close request") << 1;
}

void LifecycleTest::closeRequests() {
    QFETCH(int, way);
    TestForm form;
    form.show();
    form.Edit3->setText("pass word");

    QVERIFY(EndsTheProgram([&] {
        if (way == 0)
            form.Button3->click();
        else
            form.close();
    }));
    QCOMPARE(ReadBytes(form.folder / "launcher.ini"), kDefaultSettingsFile);
    QCOMPARE(form.passwords.kept(), std::string("pass word"));
}

void LifecycleTest::failedSaveKeepsTheWindowOpenUntilALaterClose() {
    TestForm form(kDefaultSettingsFile);
    const fs::path file = form.folder / "launcher.ini";
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Edit2->setText("Changed");
    form.Button3->setFocus();
    boxes.clear();

    QVERIFY(!EndsTheProgram([&] { form.Button3->click(); }));
    QVERIFY(form.isVisible());
    QCOMPARE(ReadBytes(file), kDefaultSettingsFile);
    QCOMPARE(boxes.boxes().size(), 1u);
    QCOMPARE(boxes.boxes()[0].text, QString("File access denied."));
    QCOMPARE(boxes.boxes()[0].owner, &form);
    QCOMPARE(QApplication::focusWidget(), form.Button3);
    QCOMPARE(form.passwords.stores(), 0);

    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    QVERIFY(EndsTheProgram([&] { form.Button3->click(); }));
    QCOMPARE(ReadBytes(file), std::string("2\r\n1\r\n2\r\n4\r\nChanged\r\n\r\n"));
}

// No close can trap the player: when the close after a failed one fails as well, the box says so,
// with the settings not saved, and the program ends.
void LifecycleTest::secondFailedSaveEndsTheProgram() {
    TestForm form(kDefaultSettingsFile);
    const fs::path file = form.folder / "launcher.ini";
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    form.show();
    form.Edit2->setText("Changed");
    boxes.clear();

    QVERIFY(!EndsTheProgram([&] { form.Button3->click(); }));
    QVERIFY(EndsTheProgram([&] { form.Button3->click(); }));
    QCOMPARE(boxes.boxes().size(), 2u);
    QCOMPARE(boxes.boxes()[0].text, QString("File access denied."));
    QCOMPARE(boxes.boxes()[1].text, QString("File access denied. The settings were not saved."));
    QCOMPARE(ReadBytes(file), kDefaultSettingsFile);
    QCOMPARE(form.passwords.stores(), 0);
}

void LifecycleTest::refusedPasswordIsShownAndTheLauncherEnds() {
    TestForm form;
    form.passwords.RefuseStores();
    form.Edit3->setText("typed");
    form.show();
    boxes.clear();

    QVERIFY(EndsTheProgram([&] { form.Button3->click(); }));
    QCOMPARE(boxes.boxes().size(), 1u);
    QCOMPARE(boxes.boxes()[0].text, QString("The keyring refused the password."));
    QCOMPARE(ReadBytes(form.folder / "launcher.ini"), kDefaultSettingsFile);
}

// A password that could not be read: every setting of the file is shown, the box says why the
// password field is empty (a desktop without any keyring has nothing to say), and the close
// leaves the kept password alone.
void LifecycleTest::failedPasswordReadIsShownOnce_data() {
    QTest::addColumn<bool>("missing");
    QTest::addColumn<int>("boxCount");
    QTest::newRow("keyring refused") << false << 1;
    QTest::newRow("no keyring at all") << true << 0;
}

void LifecycleTest::failedPasswordReadIsShownOnce() {
    QFETCH(bool, missing);
    QFETCH(int, boxCount);
    const std::string file = "5\r\n0\r\n3\r\n8\r\nArena\r\n\r\n";
    TestGameFolder game(file);
    game.passwords.Store("kept");
    const int stores = game.passwords.stores();
    game.passwords.RefuseFetches(missing ? MemoryPasswordStore::Cause::Missing
                                         : MemoryPasswordStore::Cause::Refused);
    boxes.clear();
    TForm1 form(game.passwords);

    QCOMPARE(boxes.boxes().size(), static_cast<std::size_t>(boxCount));
    if (boxCount == 1)
        QCOMPARE(boxes.boxes()[0].text, QString("The keyring did not give the password."));
    QCOMPARE(form.Settings().serverName, std::string("Arena"));
    QCOMPARE(form.Settings().serverPassword, std::string());
    form.show();
    QVERIFY(EndsTheProgram([&] { form.Button3->click(); }));
    QCOMPARE(ReadBytes(game.folder / "launcher.ini"), file);
    QCOMPARE(game.passwords.kept(), std::string("kept"));
    QCOMPARE(game.passwords.stores(), stores);
}

// After the box at start, "Start the server" with the password field as it was shown (empty, as
// the read failed) starts nothing and says why; once the player has edited the field, emptied
// again by the keyboard, the server starts without a password.
void LifecycleTest::unreadPasswordStartsNoServerUntilEdited() {
    TestGameFolder game(kDefaultSettingsFile);
    game.passwords.Store("kept");
    game.passwords.RefuseFetches(MemoryPasswordStore::Cause::Refused);
    StandInGame server(game.folder.path());
    boxes.clear();
    TForm1 form(game.passwords);
    QCOMPARE(boxes.boxes().size(), 1u);
    form.show();
    form.TabSet1->SetTabIndex(1);

    QVERIFY(!EndsTheProgram([&] { form.Button2->click(); }));
    QCOMPARE(boxes.boxes().size(), 2u);
    QCOMPARE(boxes.boxes()[1].text,
             QString("The keyring did not give the password. No server was started, since it "
                     "would start without its password: type the password into the Password "
                     "field."));

    form.Edit3->setFocus();
    QTest::keyClicks(form.Edit3, "x");
    QTest::keyClick(form.Edit3, Qt::Key_Backspace);
    QVERIFY(!EndsTheProgram([&] { form.Button2->click(); }));
    QVERIFY(server.WaitForEnds(1));
    QCOMPARE(server.Starts().size(), 1u);
    QCOMPARE(server.Starts()[0].arguments, (Arguments{"-d", "-c4", "-nMy Quorbel Server"}));
    QCOMPARE(boxes.boxes().size(), 2u);
}

void LifecycleTest::sessionEndSavesNothing() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    SessionEnd sessionEnd(*application);
    TestForm form;
    form.show();
    form.Edit2->setText("Changed");

    // The session manager's last word reaches the program as the application's quit.
    QVERIFY(EndsTheProgram([] { QCoreApplication::quit(); }));
    QVERIFY(sessionEnd.ended());
    QVERIFY(!Exists(form.folder / "launcher.ini"));
    QCOMPARE(form.passwords.stores(), 0);
}

// Texts are bytes: what launcher.ini holds, the controls give back unchanged, also bytes that are
// not UTF-8 and a leading byte-order mark.
void LifecycleTest::bytesPassThroughTheControls() {
    const std::string odd = std::string("\xef\xbb\xbf"
                                        "caf\xc3\xa9 \xff\xfe\t\x01 \xe2\x82 end",
                                        20);
    const std::string file = "2\r\n1\r\n2\r\n" + odd + "\r\n" + odd + "\r\n" + odd + "\r\n";
    TestForm form(file);
    form.show();
    QCOMPARE(form.Settings().playersText, odd);
    QCOMPARE(form.Settings().serverName, odd);
    QCOMPARE(form.Settings().serverPassword, odd);

    QVERIFY(EndsTheProgram([&] { form.Button3->click(); }));
    QCOMPARE(ReadBytes(form.folder / "launcher.ini"),
             "2\r\n1\r\n2\r\n" + odd + "\r\n" + odd + "\r\n\r\n");
    QCOMPARE(form.passwords.kept(), odd);
}

QUORBEL_QT_TEST(LifecycleTest)
#include "LifecycleTest.moc"
