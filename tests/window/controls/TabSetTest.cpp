// The tab strip: which presses select a tab, the change event's order, and page switching on
// the launcher window.

#include "window/controls/TabSet.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestForm.h"
#include "window/Unit1.h"
#include "window/WindowFont.h"

#include <QAccessible>
#include <QTest>
#include <memory>

// Presses tabs on a strip of two tabs and checks the selected index and the changing events raised
// on the way. init builds a new strip before each test function and each data row, and its handler
// records every event in changes; cleanup destroys the strip. The tests of page switching and
// focus press the strip of a TestForm instead. Most press positions come from tabSpan, so they
// follow wherever the strip lays out its labels.
class TabSetTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Runs after a failed check too; destroying the strip also drops the handlers that a test
    // connected to it.
    void cleanup() { strip.reset(); }

    void hits_data();
    void hits();
    void changeEventComesBeforeTheSelectionMoves();
    void refusedChangeKeepsTheTab();
    void pagesFollowTheTabs();
    void pressingTheStripFocusesThePage();
    void screenReadersSeePageTabs();

private:
    std::unique_ptr<TTabSet> strip;
    QList<QPair<int, int>> changes; // (NewTab, TabIndex while the event runs)
};

void TabSetTest::init() {
    strip = std::make_unique<TTabSet>();
    strip->setFont(WindowFont());
    strip->SetTabs({"Game options", "Server options"});
    // Done before the handler is connected, so nothing from this call can land in changes.
    strip->SetTabIndex(0);
    strip->resize(220, 145);
    // Qt Test runs all functions and rows on one object, so the records of the previous one are
    // still here.
    changes.clear();
    connect(strip.get(), &TTabSet::changing, this, [this](int newTab, bool&) {
        changes.append({newTab, strip->TabIndex()});
    });
}

// Presses around the second tab's label while the first tab is selected. The label's columns
// run from `left` up to, not including, `right`; a press that selects the tab raises one change.
void TabSetTest::hits_data() {
    QTest::addColumn<bool>("fromRight"); // column counted from `right` instead of `left`
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("row");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("selects");

    const auto row = [](const char* name, bool fromRight, int offset, int row, bool selects,
                        Qt::MouseButton button = Qt::LeftButton) {
        // The values must follow the order of the columns above: button comes before selects here,
        // though the parameters have them the other way round.
        QTest::newRow(name) << fromRight << offset << row << button << selects;
    };
    row("label's first column", false, 0, 10, true);
    row("strip row 0", false, 5, 0, true);
    row("strip row 17, last of the tab row", false, 5, 17, true);
    row("strip row 18, below the tab row", false, 5, 18, false);
    row("strip row 23, just above the page", false, 5, 23, false);
    // The cases in rows 7 and 8 pin a step in the tab's edge: in row 7 a press counts up to 3 px
    // outside the label, in row 8 up to 4 px.
    row("3 px left in row 7", false, -3, 7, true);
    row("4 px left in row 7", false, -4, 7, false);
    row("4 px left in row 8", false, -4, 8, true);
    row("5 px left in row 8", false, -5, 8, false);
    // right is already the first column past the label, so offset 2 is the third pixel outside it,
    // while on the left the third pixel is -3.
    row("3 px right in row 0", true, 2, 0, true);
    row("4 px right in row 7", true, 3, 7, false);
    row("4 px right in row 8", true, 3, 8, true);
    row("5 px right in row 17", true, 4, 17, false);
    row("right button", false, 5, 10, false, Qt::RightButton);
    row("middle button", false, 5, 10, false, Qt::MiddleButton);
}

void TabSetTest::hits() {
    QFETCH(bool, fromRight);
    QFETCH(int, offset);
    QFETCH(int, row);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, selects);

    const auto [left, right] = strip->tabSpan(1);
    const int column = (fromRight ? right : left) + offset;
    QTest::mousePress(strip.get(), button, Qt::NoModifier, QPoint(column, row));
    QCOMPARE(strip->TabIndex(), selects ? 1 : 0);
    QCOMPARE(changes.size(), selects ? 1 : 0);
}

void TabSetTest::changeEventComesBeforeTheSelectionMoves() {
    const auto [left, right] = strip->tabSpan(1);
    const auto [left0, right0] = strip->tabSpan(0);
    QCOMPARE(left0, TabStripDesign::kFirstTabLeft);
    QCOMPARE(left, right0 + TabStripDesign::kEdgeWidth);
    // hits presses as far out as column right + 4, which must still lie on the strip.
    QVERIFY(right + 4 < strip->width()); // both tabs fit

    const QPoint second((left + right) / 2, 10);
    const QPoint first((left0 + right0) / 2, 10);
    QTest::mousePress(strip.get(), Qt::LeftButton, Qt::NoModifier, second);
    QTest::mousePress(strip.get(), Qt::LeftButton, Qt::NoModifier, second); // already selected
    QTest::mousePress(strip.get(), Qt::LeftButton, Qt::NoModifier, first);
    // Three presses give two entries: {1, 0} asks for tab 1 while 0 is selected, the repeated
    // press adds nothing, and {0, 1} is the way back.
    QCOMPARE(changes, (QList<QPair<int, int>>{{1, 0}, {0, 1}}));
    QCOMPARE(strip->TabIndex(), 0);
}

void TabSetTest::refusedChangeKeepsTheTab() {
    // Slots run in the order of their connection, so init's handler has recorded the change before
    // this one refuses it through the shared bool.
    connect(strip.get(), &TTabSet::changing, this, [](int, bool& allow) { allow = false; });
    const auto [left, right] = strip->tabSpan(1);
    QTest::mousePress(strip.get(), Qt::LeftButton, Qt::NoModifier, QPoint(left + 2, 10));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(strip->TabIndex(), 0);
}

void TabSetTest::pagesFollowTheTabs() {
    TestForm form;
    int raised = 0;
    connect(form.TabSet1, &TTabSet::changing, this, [&raised](int, bool&) { ++raised; });
    const auto press = [&form](int tab) {
        const auto [left, right] = form.TabSet1->tabSpan(tab);
        QTest::mouseClick(form.TabSet1, Qt::LeftButton, Qt::NoModifier, QPoint(left + 2, 10));
    };
    const auto shown = [&form] {
        // This test does not show the form; isVisibleTo answers even then, where isVisible() would
        // be false for both pages.
        return QPair<bool, bool>(form.Panel1->isVisibleTo(&form), form.Panel2->isVisibleTo(&form));
    };
    QCOMPARE(shown(), qMakePair(true, false));
    press(1);
    QCOMPARE(form.TabSet1->TabIndex(), 1);
    QCOMPARE(shown(), qMakePair(false, true));
    press(1);
    QCOMPARE(raised, 1);
    QCOMPARE(shown(), qMakePair(false, true));
    press(0);
    QCOMPARE(form.TabSet1->TabIndex(), 0);
    QCOMPARE(shown(), qMakePair(true, false));
    QCOMPARE(raised, 2);
}

void TabSetTest::pressingTheStripFocusesThePage() {
    TestForm form;
    form.show();
    // Only the active window has a focus widget; without this the focus checks below could find
    // none.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.ComboBox1->setFocus();
    const auto [left, right] = form.TabSet1->tabSpan(1);
    QTest::mouseClick(form.TabSet1, Qt::LeftButton, Qt::NoModifier, QPoint(left + 2, 10));
    QCOMPARE(form.TabSet1->focusPolicy(), Qt::NoFocus);
    // The focused list went away with its page; the strip does not take the focus, the shown
    // page's first field does, and the Tab key goes on from there.
    QCOMPARE(QApplication::focusWidget(), form.Edit2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Edit3);
    QTest::mouseClick(form.TabSet1, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(form.TabSet1->TabIndex(), 0);
    // The focus does not return to ComboBox1, which had it when this page was left.
    QCOMPARE(QApplication::focusWidget(), form.Button1);
}

// A list of two page tabs named by their captions, the selected one marked; pressing a tab
// through the screen reader goes through the change event as a click does.
void TabSetTest::screenReadersSeePageTabs() {
    // The interface belongs to Qt's accessibility cache and must not be deleted here.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(strip.get());
    QVERIFY(list != nullptr);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QCOMPARE(list->childCount(), 2);
    const auto selected = [list] {
        QList<bool> marks;
        for (int i = 0; i < list->childCount(); ++i)
            marks.append(list->child(i)->state().selected);
        return marks;
    };
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface* tab = list->child(i);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), strip->Tabs().at(i));
        QVERIFY(tab->state().selectable);
        QCOMPARE(tab->parent(), list);
        QCOMPARE(list->indexOfChild(tab), i);
    }
    QCOMPARE(selected(), (QList<bool>{true, false}));

    QAccessibleActionInterface* press = list->child(1)->actionInterface();
    QVERIFY(press != nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    // The same single entry as a left click on the second tab gives.
    QCOMPARE(changes, (QList<QPair<int, int>>{{1, 0}}));
    QCOMPARE(selected(), (QList<bool>{false, true}));
}

QUORBEL_QT_TEST(TabSetTest)
#include "TabSetTest.moc"
