// The keyboard on the launcher window: the first focus, the Tab key's walk on each page, which
// keys press a button, and the edits' selection on entry.

#include "tests/support/QtTestMain.h"
#include "tests/support/StandInGame.h"
#include "tests/support/TestForm.h"
#include "window/Unit1.h"
#include "window/controls/SystemColours.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// Each test works on a fresh, active TestForm, sends keys to its widgets and reads the result back
// mostly through Focused. No state passes from one test to the next, since cleanup destroys the
// form.
class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { form.reset(); }

    void firstFocusIsStartTheGame();
    void tabWalk_data();
    void tabWalk();
    void keysThatPressButtons_data();
    void keysThatPressButtons();
    void focusedButtonIsDrawnAsDefault();
    void editsSelectAllWhenEnteredByKeyboard();
    void quickEntersStartTheGameOnce();
    void keysSwitchPages_data();
    void keysSwitchPages();

private:
    QString Focused() const;
    std::unique_ptr<TestForm> form;
};

void KeyboardTest::init() {
    form = std::make_unique<TestForm>();
    form->show();
    // QApplication::focusWidget gives null while no window of the application is active, so every
    // check of the focus depends on this activation and on the wait after it.
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

// Names the focus for comparison with the tables: a radio button by its text, such as
// "Fullscreen", any other widget by its object name, and "none" when nothing has the focus, so
// that a lost focus shows as a plain mismatch.
QString KeyboardTest::Focused() const {
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return "none";
    if (auto* radio = qobject_cast<QRadioButton*>(focused))
        return radio->text();
    return focused->objectName();
}

void KeyboardTest::firstFocusIsStartTheGame() {
    QCOMPARE(Focused(), QString("Button1"));
}

void KeyboardTest::tabWalk_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("windowMode");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QStringList>("walk"); // the first entry has the focus at the start

    // Each walk ends where it began, which proves that the cycle closes: six entries stand for
    // five key presses. It also means that the reversed list is a valid walk from the same start.
    // Only the checked radio button is a stop, here "Fullscreen" for window mode 1; with mode -1
    // the group has none.
    const QStringList game{"Button1", "ComboBox1", "ComboBox3", "Fullscreen", "Button3", "Button1"};
    const QStringList server{"Edit2", "Edit3", "Edit4", "Button2", "Button3", "Edit2"};
    QStringList gameBack = game;
    std::reverse(gameBack.begin(), gameBack.end());
    QStringList serverBack = server;
    std::reverse(serverBack.begin(), serverBack.end());

    QTest::newRow("game options") << 0 << 1 << false << game;
    QTest::newRow("game options, Shift+Tab") << 0 << 1 << true << gameBack;
    QTest::newRow("game options, Windowed checked")
        << 0 << 0 << false
        << QStringList{"Button1", "ComboBox1", "ComboBox3", "Windowed", "Button3", "Button1"};
    QTest::newRow("game options, no window mode")
        << 0 << -1 << false
        << QStringList{"Button1", "ComboBox1", "ComboBox3", "Button3", "Button1"};
    QTest::newRow("server options") << 1 << 1 << false << server;
    QTest::newRow("server options, Shift+Tab") << 1 << 1 << true << serverBack;
}

void KeyboardTest::tabWalk() {
    QFETCH(int, page);
    QFETCH(int, windowMode);
    QFETCH(bool, backward);
    QFETCH(QStringList, walk);

    // Mode and page are set before the focus, because the mode decides which radio button is a
    // stop and a control on a hidden page cannot hold the focus.
    form->RadioGroup1->SetItemIndex(windowMode);
    form->TabSet1->SetTabIndex(page);
    form->findChild<QWidget*>(walk.first())->setFocus(Qt::TabFocusReason);
    QStringList seen{Focused()};
    for (int i = 1; i < walk.size(); ++i) {
        // The receiver is looked up anew at each step, since the key before has moved the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        backward ? Qt::ShiftModifier : Qt::NoModifier);
        seen.append(Focused());
    }
    QCOMPARE(seen, walk);
}

// Which keys on which focused control press a button. Enter on the focused button presses it;
// on a list or an edit it presses none; Escape never does.
void KeyboardTest::keysThatPressButtons_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("pressed");

    const auto row = [](const char* name, const char* focused, int key, int modifiers,
                        const char* pressed) {
        QTest::newRow(name) << QString(focused) << key << modifiers << QString(pressed);
    };
    row("Enter on Start the game", "Button1", Qt::Key_Return, Qt::NoModifier, "Button1");
    row("keypad Enter on Start the game", "Button1", Qt::Key_Enter, Qt::KeypadModifier, "Button1");
    row("space on Close", "Button3", Qt::Key_Space, Qt::NoModifier, "Button3");
    row("Shift+Enter", "Button1", Qt::Key_Return, Qt::ShiftModifier, "");
    row("Ctrl+Enter", "Button1", Qt::Key_Return, Qt::ControlModifier, "");
    row("Alt+Enter", "Button1", Qt::Key_Return, Qt::AltModifier, "");
    row("Escape on Start the game", "Button1", Qt::Key_Escape, Qt::NoModifier, "");
    row("Enter on the resolution list", "ComboBox1", Qt::Key_Return, Qt::NoModifier, "");
    row("Escape on the detail list", "ComboBox3", Qt::Key_Escape, Qt::NoModifier, "");
    row("Enter on the server name", "Edit2", Qt::Key_Return, Qt::NoModifier, "");
    row("Escape on the password", "Edit3", Qt::Key_Escape, Qt::NoModifier, "");
}

void KeyboardTest::keysThatPressButtons() {
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, pressed);

    // Only which button is pressed counts here, not what its handler does.
    QStringList clicks;
    // Cutting the form's own slots keeps a press from starting the game or closing the window. The
    // new slots write to the local list, so no click may come after this function returns; cleanup
    // destroys the buttons next.
    for (TButton* button : {form->Button1, form->Button2, form->Button3}) {
        disconnect(button, &QPushButton::clicked, form.get(), nullptr);
        connect(button, &QPushButton::clicked, this,
                [&clicks, button] { clicks.append(button->objectName()); });
    }
    QWidget* target = form->findChild<QWidget*>(focused);
    // The rows name no page, so it follows from the control's parent: Edit2 and Edit3 sit on
    // Panel2 and need the second page shown before they can take the focus.
    if (target->parentWidget() == form->Panel2)
        form->TabSet1->SetTabIndex(1);
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The whole list is compared, so a key that pressed the right button twice, or a second button
    // as well, fails too.
    QCOMPARE(clicks, pressed.isEmpty() ? QStringList() : QStringList{pressed});
}

// The focused button wears the dark frame of the default button all round; it moves with the
// focus.
void KeyboardTest::focusedButtonIsDrawnAsDefault() {
    const QColor frame = SystemColour(clWindowFrame);
    const auto framed = [&frame](QWidget* button) {
        const QImage image = button->grab().toImage();
        const QRect edge = image.rect();
        // Three corners stand for the whole frame. QRect's right and bottom are the last column
        // and row inside the image, so the samples stay within it.
        return image.pixelColor(edge.topLeft()) == frame &&
               image.pixelColor(edge.bottomRight()) == frame &&
               image.pixelColor(edge.right(), 0) == frame;
    };
    // Relies on Button1 having the focus from the start, as firstFocusIsStartTheGame checks.
    QVERIFY(framed(form->Button1));
    QVERIFY(!framed(form->Button3));
    form->Button3->setFocus(Qt::TabFocusReason);
    QVERIFY(framed(form->Button3));
    QVERIFY(!framed(form->Button1));
}

void KeyboardTest::editsSelectAllWhenEnteredByKeyboard() {
    form->TabSet1->SetTabIndex(1);
    form->Edit2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->Edit2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Edit3);
    QTest::keyClick(form->Edit3, Qt::Key_Tab);
    QCOMPARE(form->Edit4->selectedText(), QString("4"));
    form->Edit3->setText("abc");
    // By itself QLineEdit selects its text only when focus comes by Tab, Backtab or a shortcut.
    // This entry has another reason and must still select all three characters.
    form->Edit3->setFocus(Qt::OtherFocusReason);
    QCOMPARE(form->Edit3->selectedText().size(), 3);

    // A click places the cursor instead.
    const QPoint inside(form->Edit2->width() - 10, form->Edit2->height() / 2);
    QTest::mouseClick(form->Edit2, Qt::LeftButton, Qt::NoModifier, inside);
    QCOMPARE(QApplication::focusWidget(), form->Edit2);
    QVERIFY(!form->Edit2->hasSelectedText());
}

// The tabbed dialog's keys switch the page from any control, through the same change event as a
// click, and focus the new page's first field; other keys with Ctrl leave the page and the focus.
void KeyboardTest::keysSwitchPages_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("shown"); // the page afterwards

    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const auto row = [](const char* name, int page, const char* focused, int key, int modifiers,
                        int shown) {
        QTest::newRow(name) << page << QString(focused) << key << modifiers << shown;
    };
    // With two pages a step either way leads to the other one, so each key that switches turns 0
    // into 1 or 1 into 0. The last four rows expect the page to stay.
    row("Ctrl+Tab on Start the game", 0, "Button1", Qt::Key_Tab, ctrl, 1);
    row("Ctrl+Tab on the resolution list", 0, "ComboBox1", Qt::Key_Tab, ctrl, 1);
    row("Ctrl+Tab wraps around", 1, "Edit2", Qt::Key_Tab, ctrl, 0);
    row("Ctrl+Shift+Tab (Backtab)", 0, "Button1", Qt::Key_Backtab, ctrlShift, 1);
    row("Ctrl+Shift+Tab", 1, "Edit3", Qt::Key_Tab, ctrlShift, 0);
    row("Ctrl+PageDown on the detail list", 0, "ComboBox3", Qt::Key_PageDown, ctrl, 1);
    row("Ctrl+PageDown on Close", 1, "Button3", Qt::Key_PageDown, ctrl, 0);
    row("Ctrl+PageUp on the players", 1, "Edit4", Qt::Key_PageUp, ctrl, 0);
    row("Ctrl+PageUp on a window mode", 0, "Fullscreen", Qt::Key_PageUp, ctrl, 1);
    row("PageDown alone", 0, "ComboBox1", Qt::Key_PageDown, Qt::NoModifier, 0);
    row("Ctrl+Alt+Tab", 0, "Button1", Qt::Key_Tab, ctrl | Qt::AltModifier, 0);
    row("Ctrl+Meta+PageDown", 0, "Button1", Qt::Key_PageDown, ctrl | Qt::MetaModifier, 0);
    row("Ctrl+Shift+PageDown", 1, "Edit2", Qt::Key_PageDown, ctrlShift, 1);
}

void KeyboardTest::keysSwitchPages() {
    QFETCH(int, page);
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, shown);

    form->TabSet1->SetTabIndex(page);
    QList<int> changes;
    // Connected after the starting page is set, so that the set-up's own change is not recorded as
    // one made by the key.
    connect(form->TabSet1, &TTabSet::changing, this,
            [&changes](int newTab, bool&) { changes.append(newTab); });
    QWidget* target = Focused() == focused ? QApplication::focusWidget() : nullptr;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        auto* radio = qobject_cast<QRadioButton*>(widget);
        // Radio buttons are matched by their text, as Focused names them, so that a row can say
        // "Fullscreen".
        if (widget->objectName() == focused || (radio != nullptr && radio->text() == focused))
            target = widget;
    }
    // A row with a misspelt control name stops here instead of calling setFocus through a null
    // pointer.
    QVERIFY(target != nullptr);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(Focused(), focused);

    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form->TabSet1->TabIndex(), shown);
    QCOMPARE(form->Panel1->isVisible(), shown == 0);
    QCOMPARE(form->Panel2->isVisible(), shown == 1);
    // One switch must announce itself exactly once. For "Ctrl+PageUp on a window mode" the page
    // goes from 0 to 1, the list is {1} and the focus ends on Edit2; for "PageDown alone" the list
    // is empty and the focus stays on ComboBox1.
    QCOMPARE(changes, shown == page ? QList<int>() : QList<int>{shown});
    // A new page has its first field focused; otherwise the focus stays.
    const QStringList firstFields{"Button1", "Edit2"};
    QCOMPARE(Focused(), shown == page ? focused : firstFields.at(shown));
}

// Four quick presses of Enter reach the window before the first has been handled. The first
// starts the game and closes; the rest, and every later event, run no handler.
void KeyboardTest::quickEntersStartTheGameOnce() {
    StandInGame game(form->folder.path());
    // This makes the number of stored passwords a count of the closes that ran, which the checks
    // below use.
    form->Edit3->setText("typed"); // a typed password is stored by every close
    for (int press = 0; press < 4; ++press) {
        // Posted events wait in the queue, so all eight are there before exec handles the first.
        // The queue owns them and deletes them after delivery, which is why they are created with
        // new and not freed here.
        QCoreApplication::postEvent(
            form->Button1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QCoreApplication::postEvent(
            form->Button1, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
    }
    QObject context;
    // The timer is tied to context, which ends with this function, so it cannot fire into a later
    // test. If the window never closes, exec returns 1 and the comparison below fails.
    QTimer::singleShot(20000, &context, [] { QCoreApplication::exit(1); }); // rather than hang
    QCOMPARE(QCoreApplication::exec(), 0);
    // The loop may end with presses undelivered. Delivering them now gives them their chance to
    // run a handler before anything is counted.
    QCoreApplication::sendPostedEvents(); // what was still queued when the loop ended

    QCOMPARE(form->passwords.stores(), 1);
    // Direct clicks and another close stand for the later events; the count of stores must remain
    // 1 after them.
    form->Button2->click();
    form->Button3->click();
    form->close();
    QCOMPARE(form->passwords.stores(), 1);
    // Waits for the first start before reading the list, so that the count is not taken too early;
    // the exact size then shows that there was just one.
    QVERIFY(game.WaitForStarts(1));
    QCOMPARE(game.Starts().size(), 1u);
}

QUORBEL_QT_TEST(KeyboardTest)
#include "KeyboardTest.moc"
