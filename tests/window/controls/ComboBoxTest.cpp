// The editable lists: completion while typing, Backspace, and the dropped-down list.

#include "window/controls/ComboBox.h"
#include "launch/LaunchTables.h"
#include "tests/support/QtTestMain.h"
#include "window/WindowFont.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace {

// Drives real lists through key presses and popups. After a run of keys, the field's text, the
// selected row and the marked rest of a completion must agree. The tests get their lists from
// MakeList, which starts them on row 2 in a field of 204 by 21 pixels, with a set font and colour
// that later checks rely on. The drop-down tests show the list, open its popup, and then measure
// the view's rows or compare pictures of them.
template <typename Rows> std::unique_ptr<TComboBox> MakeList(const Rows& rows) {
    auto list = std::make_unique<TComboBox>();
    list->setFont(WindowFont());
    for (const auto& row : rows)
        list->addItem(QString::fromLatin1(row.data(), row.size()));
    list->setGeometry(100, 100, 204, 21);
    list->SetItemIndex(2);
    list->SetColour(QColor("#FFCC00"));
    return list;
}

std::unique_ptr<TComboBox> ResolutionList() {
    std::vector<std::string_view> labels;
    for (const ResolutionRow& row : kResolutions)
        labels.push_back(row.label);
    // The vector of labels ends with this function; that is early enough, as MakeList copies each
    // text into a QString.
    return MakeList(labels);
}

// Types into the field: '\b' is Backspace, '\x7f' is Delete, every other character is typed.
void Type(TComboBox& list, const QString& keys) {
    // Keys go one at a time because each acts on what the one before left selected: in "12", the 2
    // replaces the marked "024 x 768" that the 1 brought in.
    for (QChar key : keys) {
        if (key == '\b')
            QTest::keyClick(list.lineEdit(), Qt::Key_Backspace);
        else if (key == '\x7f')
            QTest::keyClick(list.lineEdit(), Qt::Key_Delete);
        else
            QTest::keyClicks(list.lineEdit(), QString(key));
    }
}

} // namespace

class ComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void typing_data();
    void typing();
    void pastedTextSelectsNoRow();
    void settingTheRow();
    void dropDown_data();
    void dropDown();
    void rowHeight_data();
    void rowHeight();
};

// The resolution list starts on row 2, "1024 x 768"; the field's text is either all selected
// (as after the Tab key) or has the cursor at its end.
void ComboBoxTest::typing_data() {
    QTest::addColumn<bool>("allSelected");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("marked"); // the completed rest, selected in the field

    // The values are streamed in the order of the columns above and with exactly their types,
    // which is why the literals are wrapped in QString.
    const auto row = [](const char* name, bool allSelected, const char* keys, const char* text,
                        int row, const char* marked) {
        QTest::newRow(name) << allSelected << QString(keys) << QString(text) << row
                            << QString(marked);
    };
    // "1" also begins row 3, "1152 x 864"; the earlier row wins.
    row("first row that begins with the text", true, "1", "1024 x 768", 2, "024 x 768");
    row("more letters move on to a later row", true, "12", "1280 x 600", 4, "80 x 600");
    // The typed capital X does not stay: the field takes the row's own spelling.
    row("letter case ignored", true, "1280 X 7", "1280 x 720", 5, "20");
    row("a whole row's text", true, "1280 x 1024", "1280 x 1024", 8, "");
    row("typing over the completed rest", true, "1280 x 9", "1280 x 960", 7, "60");
    row("no row begins with the text", true, "9", "9", -1, "");
    row("no row after a completion", true, "12z", "12z", -1, "");
    row("Backspace selects no row", false, "\b", "1024 x 76", -1, "");
    // After "12" the field holds "1280 x 600" with "80 x 600" marked, so Backspace deletes only
    // the marked part and must not complete it again.
    row("Backspace removes the completed rest", true, "12\b", "12", -1, "");
    row("Backspace twice", true, "12\b\b", "1", -1, "");
    row("typing after Backspace completes again", false, "\b8", "1024 x 768", 2, "");
    // With everything selected, Backspace empties the field, so the 6 stands alone and finds row
    // 0.
    row("typing after Backspace to another row", true, "\b6", "640 x 480", 0, "40 x 480");
    row("typing on after Backspace", true, "1\b1", "1152 x 864", 3, "52 x 864");
    row("Delete selects no row", true, "1\x7f", "1", -1, "");
    row("Backspace on an empty field", true, "\b\b", "", -1, "");
}

void ComboBoxTest::typing() {
    QFETCH(bool, allSelected);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QString, marked);

    auto list = ResolutionList();
    // The list completes by itself: no completer of Qt's sits on the field.
    QVERIFY(!list->completer());
    // The starting selection decides what the first Backspace removes: the whole text when all is
    // selected, or just the final 8 of "1024 x 768" when the cursor is at the end.
    if (allSelected)
        list->lineEdit()->selectAll();
    else
        list->lineEdit()->end(false);
    Type(*list, keys);
    QCOMPARE(list->currentText(), text);
    QCOMPARE(list->ItemIndex(), row);
    QCOMPARE(list->lineEdit()->selectedText(), marked);
}

// Pasting a row's whole text selects no row, and neither Enter nor leaving the field does.
void ComboBoxTest::pastedTextSelectsNoRow() {
    auto list = ResolutionList();
    list->show();
    // The list has to be in the active window to hold the keyboard focus, which clearFocus below
    // then really takes away.
    QApplication::setActiveWindow(list.get());
    QVERIFY(QTest::qWaitForWindowActive(list.get()));
    list->setFocus();
    QApplication::clipboard()->setText("800 x 600");
    list->lineEdit()->selectAll();
    QTest::keyClick(list->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(list->currentText(), QString("800 x 600"));
    QCOMPARE(list->ItemIndex(), -1);
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    list->clearFocus();
    QCOMPARE(list->ItemIndex(), -1);
    QCOMPARE(list->currentText(), QString("800 x 600"));
    QCOMPARE(list->count(), int(kResolutions.size())); // nothing typed becomes a row
}

void ComboBoxTest::settingTheRow() {
    auto list = ResolutionList();
    list->SetItemIndex(5);
    QCOMPARE(list->currentText(), QString("1280 x 720"));
    // The nine rows are 0 to 8, so 9 is the first index past the end. Starting from row 5 shows
    // that the old text is cleared too.
    for (int outside : {-1, 9, -7}) {
        list->SetItemIndex(outside);
        QCOMPARE(list->ItemIndex(), -1);
        QCOMPARE(list->currentText(), QString());
    }
}

void ComboBoxTest::dropDown_data() {
    QTest::addColumn<bool>("resolutions");
    QTest::addColumn<int>("rowsInView");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("nine resolutions") << true << 8 << true;
    QTest::newRow("four detail levels") << false << 4 << false;
}

void ComboBoxTest::dropDown() {
    QFETCH(bool, resolutions);
    QFETCH(int, rowsInView);
    QFETCH(bool, scrollBar);

    auto list = resolutions ? ResolutionList() : MakeList(kDetailLevels);
    list->SetItemHeight(13);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    list->showPopup();
    QAbstractItemView* view = list->view();
    // The popup may appear a little after the call, so this waits before measuring.
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(view->visualRect(view->model()->index(0, 0)).height(), 13);
    // Whole rows are counted; the division drops pixels that do not fill another row.
    QCOMPARE(view->viewport()->height() / 13, rowsInView);
    QCOMPARE(view->verticalScrollBar()->isVisible(), scrollBar);
    // Below the field, in the list's colour.
    QVERIFY(view->mapToGlobal(QPoint(0, 0)).y() >= list->mapToGlobal(QPoint(0, 21)).y());
    const QImage rows = view->viewport()->grab().toImage();
    // Three pixels from the right edge is clear of these short texts, and row 0 is not the current
    // row, so the plain background is read.
    QCOMPARE(rows.pixelColor(rows.width() - 3, 1).name(), QString("#ffcc00"));
    list->hidePopup();
}

// A row height set while the list is hidden shows when it drops down, pixel for pixel as one set
// while it is dropped; setting it to what it was changes nothing.
void ComboBoxTest::rowHeight_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("the default height again") << 13;
    QTest::newRow("taller rows") << 20;
    QTest::newRow("shorter rows") << 9;
}

void ComboBoxTest::rowHeight() {
    QFETCH(int, height);

    // QVERIFY returns without a value when it fails, which a function returning an image cannot
    // do. A null image reports the failure instead, and the callers check for it.
    const auto dropped = [](TComboBox& list) {
        list.show();
        if (!QTest::qWaitForWindowExposed(&list))
            return QImage();
        list.showPopup();
        QAbstractItemView* view = list.view();
        if (!QTest::qWaitFor([view] { return view->isVisible(); }))
            return QImage();
        return view->viewport()->grab().toImage();
    };

    auto setWhileHidden = ResolutionList();
    setWhileHidden->view()->doItemsLayout(); // rows laid out at the old height before the change
    setWhileHidden->SetItemHeight(height);
    const QImage hiddenRows = dropped(*setWhileHidden);
    QVERIFY(!hiddenRows.isNull());
    QAbstractItemView* view = setWhileHidden->view();
    QCOMPARE(view->visualRect(view->model()->index(0, 0)).height(), height);
    // Row 8 has eight rows above it, so at height 20 it begins at 160. Positions kept from the
    // earlier layout would give a different top.
    QCOMPARE(view->visualRect(view->model()->index(8, 0)).top(), 8 * height);
    setWhileHidden->hidePopup();

    auto setWhileDropped = ResolutionList();
    // This first drop shows the rows at their old height, so that the change below meets an open
    // popup.
    QVERIFY(!dropped(*setWhileDropped).isNull());
    setWhileDropped->SetItemHeight(height);
    setWhileDropped->hidePopup();
    const QImage droppedRows = dropped(*setWhileDropped);
    setWhileDropped->hidePopup();

    // Comparing the sizes first makes a wrong height show up as numbers, before the pixels are
    // compared.
    QCOMPARE(droppedRows.size(), hiddenRows.size());
    QVERIFY(droppedRows == hiddenRows);
}

QUORBEL_QT_TEST(ComboBoxTest)
#include "ComboBoxTest.moc"
