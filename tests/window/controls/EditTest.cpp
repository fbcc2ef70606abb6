// The text field holds one line: whatever way a text with line breaks comes in, the field keeps it
// up to its first break.

#include "window/controls/Edit.h"
#include "tests/support/QtTestMain.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

// Sends a text into a shown TEdit in one of four ways and compares what the field then holds. Each
// data row gives the way, the text and the expected content. The test function starts every row
// from a new field with "abcd" and the cursor after "ab", so an inserting row also shows where the
// text went in.
class EditTest : public QObject {
    Q_OBJECT

private slots:
    void textIsCutAtItsFirstLineBreak_data();
    void textIsCutAtItsFirstLineBreak();
};

enum class Way { Paste, Drop, InputMethod, SetText };

void EditTest::textIsCutAtItsFirstLineBreak_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("held"); // the field held "abcd" with the cursor after "ab"

    QTest::newRow("paste with LF") << Way::Paste << "8\nEvil"
                                   << "ab8cd";
    QTest::newRow("paste with CR LF") << Way::Paste << "8\r\nEvil\r\n"
                                      << "ab8cd";
    QTest::newRow("paste with CR") << Way::Paste << "8\rEvil"
                                   << "ab8cd";
    // Nothing stands before the break, so nothing is inserted and "abcd" stays as it was.
    QTest::newRow("paste starting with a break") << Way::Paste << "\nEvil"
                                                 << "abcd";
    QTest::newRow("paste of one line") << Way::Paste << "8 Evil"
                                       << "ab8 Evilcd";
    QTest::newRow("drop") << Way::Drop << "8\nEvil"
                          << "ab8cd";
    QTest::newRow("input method") << Way::InputMethod << "8\nEvil"
                                  << "ab8cd";
    // setText replaces the whole content instead of inserting at the cursor, so "abcd" is gone and
    // only "8" is left.
    QTest::newRow("set by the program") << Way::SetText << "8\nEvil"
                                        << "8";
    QTest::newRow("set by the program, CR first") << Way::SetText << "\r8\nEvil"
                                                  << "";
}

void EditTest::textIsCutAtItsFirstLineBreak() {
    QFETCH(Way, way);
    QFETCH(QString, text);
    QFETCH(QString, held);
    TEdit edit;
    edit.resize(153, 21);
    edit.show();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.setText("abcd");
    edit.setCursorPosition(2);

    switch (way) {
    case Way::Paste:
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(&edit, QKeySequence::Paste);
        break;
    case Way::Drop: {
        // Both events keep only a pointer to the data, so it has to outlive the drop.
        QMimeData data;
        data.setText(text);
        // A drop lands at the mouse position; the middle of the cursor's rectangle puts it between
        // "ab" and "cd", as the row expects.
        const QPoint at = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &drop);
        break;
    }
    case Way::InputMethod: {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(&edit, &event);
        break;
    }
    case Way::SetText:
        edit.setText(text);
        break;
    }
    QCOMPARE(edit.text(), held);
}

// The Q_OBJECT class is defined in this .cpp, so moc's output is included after it.
QUORBEL_QT_TEST(EditTest)
#include "EditTest.moc"
