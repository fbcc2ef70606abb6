// What a screen reader meets on the launcher window: each control's role, name and description,
// the tree in reading order without what is never shown, and where the keyboard focus goes when
// the page changes.

#include "launch/FormDesign.h"
#include "tests/support/DesignText.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestForm.h"
#include "window/Unit1.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QTest>
#include <memory>

namespace {

QString RoleName(QAccessible::Role role) {
    return QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
}

// An interface and its descendants, depth first, one line each: its role and name, indented by
// its depth. The rows of a list are left out: the list's line stands for them.
void Walk(QAccessibleInterface* node, int depth, QStringList& lines) {
    lines.append(QString(2 * depth, ' ') + RoleName(node->role()) + ' ' +
                 node->text(QAccessible::Name));
    if (node->role() == QAccessible::List)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        Walk(node->child(i), depth + 1, lines);
}

// Every name met anywhere below an interface, rows of lists included.
void AllNames(QAccessibleInterface* node, QStringList& names) {
    names.append(node->text(QAccessible::Name));
    for (int i = 0; i < node->childCount(); ++i)
        AllNames(node->child(i), names);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init() { form = std::make_unique<TestForm>(); }
    void cleanup() { form.reset(); }

    void whatAScreenReaderHears_data();
    void whatAScreenReaderHears();
    void listsAreNamedAlsoInTheirEditParts();
    void treeInReadingOrder();
    void focusAfterPageSwitch_data();
    void focusAfterPageSwitch();

private:
    QAccessibleInterface* Accessible(const QString& name) const {
        QObject* object = name == "Form1" ? form.get() : form->findChild<QWidget*>(name);
        return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    }
    std::unique_ptr<TForm1> form;
};

// What a blind player hears of each control, as the player should hear it: the role, the name
// that says what the control is for, and the description that the hint gives.
void AccessibilityTest::whatAScreenReaderHears_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    const auto row = [](const char* what, const char* control, QAccessible::Role role,
                        const char* name, const char* description = "") {
        QTest::newRow(what) << QString(control) << role << QString(name) << QString(description);
    };
    row("the window", "Form1", QAccessible::Window, "Quorbel");
    row("the tab strip", "TabSet1", QAccessible::PageTabList, "Pages");
    row("the first page", "Panel1", QAccessible::Pane, "Game options");
    row("the resolution list", "ComboBox1", QAccessible::ComboBox, "Resolution");
    row("the detail list", "ComboBox3", QAccessible::ComboBox, "Detail level");
    row("the window modes", "RadioGroup1", QAccessible::Grouping, "Window mode");
    row("start the game", "Button1", QAccessible::PushButton, "Start the game");
    row("the second page", "Panel2", QAccessible::Pane, "Server options");
    row("the name's label", "StaticText7", QAccessible::StaticText, "Name");
    row("the server name", "Edit2", QAccessible::EditableText, "Server name",
        "A brief description for your server. It will show in the server browser");
    row("the password", "Edit3", QAccessible::EditableText, "Password",
        "The server's master password");
    row("the players", "Edit4", QAccessible::EditableText, "Players",
        "The maximum number of players the server will support");
    row("start the server", "Button2", QAccessible::PushButton, "Start the server");
    row("close", "Button3", QAccessible::PushButton, "Close");
}

void AccessibilityTest::whatAScreenReaderHears() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    QAccessibleInterface* accessible = Accessible(control);
    QVERIFY(accessible != nullptr);
    QCOMPARE(RoleName(accessible->role()), RoleName(role));
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    // The password field is read out as protected, without its text.
    QCOMPARE(accessible->state().passwordEdit, control == "Edit3");
    // The description is the control's own, not borrowed from its tooltip, which only the mouse
    // brings up.
    QCOMPARE(static_cast<QWidget*>(accessible->object())->accessibleDescription(), description);

    // The form's description says the same, so that both front ends read it out alike.
    if (const ControlDesign* design = FindControl(control.toStdString())) {
        QCOMPARE(DesignText(design->accessibleName.empty() ? design->text : design->accessibleName),
                 name);
        QCOMPARE(DesignText(AccessibleDescription(*design)), description);
    } else {
        QCOMPARE(name, DesignText(kFormCaption));
    }
}

// A list is read out by what it chooses, in the list and in its edit field alike; what it holds
// stays its value.
void AccessibilityTest::listsAreNamedAlsoInTheirEditParts() {
    for (TComboBox* list : {form->ComboBox1, form->ComboBox3}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(accessible->text(QAccessible::Value), list->currentText());
        QVERIFY(!list->currentText().isEmpty());
        QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(list->lineEdit());
        QCOMPARE(edit->role(), QAccessible::EditableText);
        QCOMPARE(edit->text(QAccessible::Name), list->accessibleName());
        QCOMPARE(edit->text(QAccessible::Value), list->currentText());
        QCOMPARE(edit->parent(), accessible);
        QVERIFY(accessible->indexOfChild(edit) >= 0);
    }
}

// The tree as a screen reader walks it: the tab strip, the two pages with their controls in the
// order of reading, and "Close" (Button is the role PushButton under its first name). The
// background picture and the list of command-line arguments behind the resolution list, never
// shown, are not in it.
void AccessibilityTest::treeInReadingOrder() {
    QStringList lines;
    Walk(Accessible("Form1"), 0, lines);
    const QStringList expected{
        "Window Quorbel",
        "  PageTabList Pages",
        "    PageTab Game options",
        "    PageTab Server options",
        "  Pane Game options",
        "    ComboBox Resolution",
        "      List ",
        "      EditableText Resolution",
        "    ComboBox Detail level",
        "      List ",
        "      EditableText Detail level",
        "    Grouping Window mode",
        "      RadioButton Windowed",
        "      RadioButton Fullscreen",
        "    Button Start the game",
        "  Pane Server options",
        "    StaticText Name",
        "    EditableText Server name",
        "    StaticText Password",
        "    EditableText Password",
        "    StaticText Players",
        "    EditableText Players",
        "    Button Start the server",
        "  Button Close",
    };
    QCOMPARE(lines, expected);

    QStringList names;
    AllNames(Accessible("Form1"), names);
    QVERIFY(names.contains("1280 x 1024")); // the resolution list's rows are there
    for (const QString& name : names)
        QVERIFY2(!name.startsWith("-w"), qPrintable(name));
}

// After a page switch, by a key, by a click on a tab or by a screen reader's press on a page
// tab, the focus is on the new page's first control in the Tab key's walk; Enter there does
// what it does on that page: "Start the game" starts the game, the server name presses nothing.
void AccessibilityTest::focusAfterPageSwitch_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("way"); // "key", "click" or "press"
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focusedAfter");
    QTest::addColumn<QString>("heard"); // the focused control's accessible name
    QTest::addColumn<QString>("enterPresses");

    const int ctrl = Qt::ControlModifier;
    const auto row = [](const char* what, int page, const char* focused, const char* way, int key,
                        int modifiers, const char* after, const char* heard, const char* enter) {
        QTest::newRow(what) << page << QString(focused) << QString(way) << key << modifiers
                            << QString(after) << QString(heard) << QString(enter);
    };
    row("Ctrl+Tab on Start the game", 0, "Button1", "key", Qt::Key_Tab, ctrl, "Edit2",
        "Server name", "");
    row("Ctrl+PageDown on Close", 0, "Button3", "key", Qt::Key_PageDown, ctrl, "Edit2",
        "Server name", "");
    row("Ctrl+Shift+Tab on the players", 1, "Edit4", "key", Qt::Key_Backtab,
        ctrl | Qt::ShiftModifier, "Button1", "Start the game", "Button1");
    row("Ctrl+PageUp on Start the server", 1, "Button2", "key", Qt::Key_PageUp, ctrl, "Button1",
        "Start the game", "Button1");
    row("click on Server options from the resolution list", 0, "ComboBox1", "click", 1, 0, "Edit2",
        "Server name", "");
    row("click on Game options from the password", 1, "Edit3", "click", 0, 0, "Button1",
        "Start the game", "Button1");
    row("screen reader presses Server options", 0, "Button1", "press", 1, 0, "Edit2", "Server name",
        "");
}

void AccessibilityTest::focusAfterPageSwitch() {
    QFETCH(int, page);
    QFETCH(QString, focused);
    QFETCH(QString, way);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focusedAfter);
    QFETCH(QString, heard);
    QFETCH(QString, enterPresses);

    form->show();
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->TabSet1->SetTabIndex(page);
    form->findChild<QWidget*>(focused)->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);

    if (way == "key") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
    } else if (way == "click") {
        const auto [left, right] = form->TabSet1->tabSpan(key);
        QTest::mouseClick(form->TabSet1, Qt::LeftButton, Qt::NoModifier,
                          QPoint((left + right) / 2, 10));
    } else {
        QAccessibleInterface* tab = Accessible("TabSet1")->child(key);
        tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    QCOMPARE(form->TabSet1->TabIndex(), 1 - page);
    QWidget* now = QApplication::focusWidget();
    QVERIFY(now != nullptr);
    QCOMPARE(now->objectName(), focusedAfter);
    QCOMPARE(DesignText(FirstFocusOfPage(static_cast<std::size_t>(1 - page))), focusedAfter);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(now);
    QVERIFY(accessible->state().focused);
    QCOMPARE(accessible->text(QAccessible::Name), heard);

    // Only which button Enter presses counts here, not what its handler does.
    QStringList clicks;
    for (TButton* button : {form->Button1, form->Button2, form->Button3}) {
        disconnect(button, &QPushButton::clicked, form.get(), nullptr);
        connect(button, &QPushButton::clicked, this,
                [&clicks, button] { clicks.append(button->objectName()); });
    }
    QTest::keyClick(now, Qt::Key_Return);
    QCOMPARE(clicks, enterPresses.isEmpty() ? QStringList() : QStringList{enterPresses});
}

QUORBEL_QT_TEST(AccessibilityTest)
#include "AccessibilityTest.moc"
