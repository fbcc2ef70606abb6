// The launcher window as built: every control where and as the player meets it (held against a
// copy written apart from the form's description, tests/support/ExpectedForm.h), and what the
// window looks like in its own rendering.

#include "launch/FormDesign.h"
#include "tests/support/DesignText.h"
#include "tests/support/ExpectedForm.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestForm.h"
#include "window/Pictures.h"
#include "window/Unit1.h"
#include "window/controls/SystemColours.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>
#include <memory>
#include <string>

namespace {

QStringList Rows(const QComboBox* combo) {
    QStringList rows;
    for (int i = 0; i < combo->count(); ++i)
        rows.append(combo->itemText(i));
    return rows;
}

// The text that a button, a label or an edit shows; none for other controls.
QString Caption(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return {};
}

// The rectangle of a control in the window's client area.
QRect InWindow(const QWidget* control, const QWidget* window) {
    return {control->mapTo(window, QPoint(0, 0)), control->size()};
}

// A rectangle's pixels of exactly the colour `rgb` in `image`: their bounding rectangle, and
// how many there are.
struct Found {
    QRect bounds;
    int count = 0;
};
Found Pixels(const QImage& image, QRgb rgb, const QRect& within) {
    Found found;
    const QRect area = within.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFFu) == (rgb & 0xFFFFFFu)) {
                found.bounds |= QRect(x, y, 1, 1);
                ++found.count;
            }
        }
    }
    return found;
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void init() { form = std::make_unique<TestForm>(); }
    void cleanup() { form.reset(); }

    void controls_data();
    void controls();
    void noControlBeyondTheExpected();
    void listsShowTheLaunchTables();
    void pagesShowTheirPanels();
    void window();
    void editsAndRadioButtons();
    void hintsAndAccessibleNames();
    void colours();
    void pixels_data();
    void pixels();
    void faces_data();
    void faces();

private:
    QWidget* Control(std::string_view name) const {
        return form->findChild<QWidget*>(DesignText(name));
    }
    // The member of the window called `name`, as the program and the tests use it.
    QWidget* Member(const QString& name) const;
    std::unique_ptr<TForm1> form;
};

QWidget* LayoutTest::Member(const QString& name) const {
    const QList<QPair<QWidget*, const char*>> members{
        {form->TabSet1, "TabSet1"},
        {form->Panel1, "Panel1"},
        {form->ComboBox1, "ComboBox1"},
        {form->ComboBox3, "ComboBox3"},
        {form->RadioGroup1, "RadioGroup1"},
        {form->Button1, "Button1"},
        {form->Panel2, "Panel2"},
        {form->StaticText7, "StaticText7"},
        {form->Edit2, "Edit2"},
        {form->StaticText8, "StaticText8"},
        {form->Edit3, "Edit3"},
        {form->StaticText9, "StaticText9"},
        {form->Edit4, "Edit4"},
        {form->Button2, "Button2"},
        {form->ComboBox2, "ComboBox2"},
        {form->Image1, "Image1"},
        {form->Button3, "Button3"},
    };
    for (const auto& [member, memberName] : members) {
        if (name == QLatin1String(memberName))
            return member;
    }
    return nullptr;
}

// One row for each control that the player meets, named by the control's name.
void LayoutTest::controls_data() {
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < kExpectedControls.size(); ++i)
        QTest::newRow(kExpectedControls[i].name) << static_cast<int>(i);
}

// The member of each name is that control, of its class, at its place in the window, seen on its
// page only, with its texts, its hint and its tab stop.
void LayoutTest::controls() {
    QFETCH(int, row);
    const ExpectedControl& expected = kExpectedControls[static_cast<std::size_t>(row)];

    QWidget* control = Member(expected.name);
    QVERIFY(control);
    QCOMPARE(control->objectName(), QString(expected.name));
    QVERIFY(control->inherits(("T" + std::string(expected.kind)).c_str()));
    QCOMPARE(InWindow(control, form.get()),
             QRect(expected.left, expected.top, expected.width, expected.height));
    for (const int page : {1, 0}) {
        form->TabSet1->SetTabIndex(page);
        QCOMPARE(control->isVisibleTo(form.get()),
                 expected.page == kOnEveryPage || expected.page == page);
    }
    QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), expected.tabStop);
    QCOMPARE(control->accessibleName(), QString(expected.readAs));
    QCOMPARE(control->toolTip(), QString(expected.hint));
    if (auto* list = qobject_cast<TComboBox*>(control))
        QCOMPARE(list->currentText(), QString(expected.text));
    else if (auto* group = qobject_cast<TRadioGroup*>(control))
        QCOMPARE(group->Items().value(group->ItemIndex()), QString(expected.text));
    else
        QCOMPARE(Caption(control), QString(expected.text));
}

// The window makes no named control that the player would meet beyond those expected.
void LayoutTest::noControlBeyondTheExpected() {
    QStringList expected;
    for (const ExpectedControl& control : kExpectedControls)
        expected.append(control.name);
    QStringList made;
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (control->objectName().contains(QRegularExpression("^[A-Z][A-Za-z]*[0-9]+$")))
            made.append(control->objectName());
    }
    expected.sort();
    made.sort();
    QCOMPARE(made, expected);
}

// The lists and the radio group show the launch tables row for row, which the settings' numbers
// count in; the shown lists' rows are 13 pixels high.
void LayoutTest::listsShowTheLaunchTables() {
    QStringList labels;
    QStringList arguments;
    for (const ResolutionRow& row : kResolutions) {
        labels.append(DesignText(row.label));
        arguments.append(DesignText(row.argument));
    }
    QStringList levels;
    for (std::string_view level : kDetailLevels)
        levels.append(DesignText(level));
    QCOMPARE(Rows(form->ComboBox1), labels);
    QCOMPARE(Rows(form->ComboBox2), arguments);
    QCOMPARE(Rows(form->ComboBox3), levels);
    QCOMPARE(form->RadioGroup1->Items(), QStringList({"Windowed", "Fullscreen"}));
    QCOMPARE(form->ComboBox1->ItemHeight(), 13);
    QCOMPARE(form->ComboBox3->ItemHeight(), 13);

    QCOMPARE(form->TabSet1->Tabs(), QStringList({"Game options", "Server options"}));
    QCOMPARE(form->TabSet1->TabIndex(), 0);
    QCOMPARE(form->TabSet1->font(), form->font());
}

// Each tab shows its own page and hides the others, whichever tab it comes from.
void LayoutTest::pagesShowTheirPanels() {
    form->show();
    for (int round = 0; round < 2; ++round) {
        for (std::size_t tab = 0; tab < kPages.size(); ++tab) {
            form->TabSet1->SetTabIndex(static_cast<int>(tab));
            for (const PageDesign& page : kPages)
                QCOMPARE(Control(page.panel)->isVisible(), &page == &kPages[tab]);
        }
    }
}

void LayoutTest::window() {
    const QSize size(kFormWidth, kFormHeight);
    QCOMPARE(form->size(), size);
    QVERIFY(form->isWindow());
    QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form->windowType(), Qt::Window);
    QCOMPARE(form->windowTitle(), DesignText(kFormCaption));
    QVERIFY(form->windowIcon().availableSizes().contains(QSize(32, 32)));
    QVERIFY(LauncherIcon().pixmap(32, 32).hasAlphaChannel());
    QCOMPARE(BackgroundPicture().size(), size);

    const QFont font = form->font();
    QCOMPARE(font.families().value(0), DesignText(kFontFace));
    QCOMPARE(font.pixelSize(), kFontPixels);
    QVERIFY(!font.bold() && !font.italic() && !font.underline());
    // Whatever face stands in for Tahoma, showing the window keeps its size.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->size(), size);
}

void LayoutTest::editsAndRadioButtons() {
    // The window modes side by side in the group's two columns.
    QCOMPARE(form->RadioGroup1->Buttons()[0]->geometry(), QRect(8, 14, 97, 16));
    QCOMPARE(form->RadioGroup1->Buttons()[1]->geometry(), QRect(105, 14, 97, 16));

    // Only the password field hides its text.
    QCOMPARE(form->Edit2->echoMode(), QLineEdit::Normal);
    QCOMPARE(form->Edit3->echoMode(), QLineEdit::Password);
    QCOMPARE(form->Edit4->echoMode(), QLineEdit::Normal);

    // The password field shows one mask character per character and keeps the text as typed.
    form->Edit3->setText("s3cr et\"");
    QCOMPARE(form->Edit3->text(), QString("s3cr et\""));
    const QString shown = form->Edit3->displayText();
    QCOMPARE(shown, QString(8, shown.at(0)));
    QVERIFY(shown.at(0) != 's');

    // No length limit: a text far beyond a classic edit's default limit stays whole.
    const QString longText(100000, 'x');
    form->Edit2->setText(longText);
    QCOMPARE(form->Edit2->text(), longText);
}

void LayoutTest::hintsAndAccessibleNames() {
    // Only the expected hints: no part of a control carries one of its own.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        QString hint;
        for (const ExpectedControl& expected : kExpectedControls) {
            if (control->objectName() == QLatin1String(expected.name))
                hint = expected.hint;
        }
        QCOMPARE(control->toolTip(), hint);
    }
    // Screen readers call each window mode by its text.
    for (QRadioButton* button : form->RadioGroup1->Buttons())
        QCOMPARE(button->accessibleName(), button->text());
    QCOMPARE(form->RadioGroup1->Buttons().size(), 2);
}

void LayoutTest::colours() {
    // The named colours that the window draws with stay apart from each other.
    const QList<TSystemColour> named{clBtnFace,     clBtnHighlight, clBtnShadow,
                                     clWindowFrame, clWindowText,   clInfoBk};
    QSet<QRgb> seen;
    for (TSystemColour colour : named)
        seen.insert(SystemColour(colour).rgb());
    QCOMPARE(seen.size(), named.size());

    // The whole application paints with the classic palette, whatever the desktop's theme.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        QCOMPARE(QApplication::palette().color(r), ClassicPalette().color(r));
    }
    QCOMPARE(QApplication::style()->name().toLower(), QString("windows"));

    // Colour numbers hold red in the low byte.
    QCOMPARE(ColourFromNumber(43648), QColor("#80AA00"));
    QCOMPARE(ColourFromNumber(52479), QColor("#FFCC00"));
    QCOMPARE(ColourFromNumber(13408716), QColor("#CC99CC"));
    QCOMPARE(form->palette().color(QPalette::Window), ColourFromNumber(kFormColour));

    // The lists' fields and dropped lists, and the edits, in their own colours with black text;
    // the list that holds data only in the system's.
    for (TComboBox* list : {form->ComboBox1, form->ComboBox3}) {
        QCOMPARE(list->palette().color(QPalette::Base), QColor("#FFCC00"));
        QCOMPARE(list->view()->palette().color(QPalette::Base), QColor("#FFCC00"));
        QCOMPARE(list->palette().color(QPalette::Text), QColor(Qt::black));
    }
    QCOMPARE(form->ComboBox2->palette().color(QPalette::Base), SystemColour(clWindow));
    for (TEdit* edit : {form->Edit2, form->Edit3, form->Edit4}) {
        QCOMPARE(edit->palette().color(QPalette::Base), QColor("#CC99CC"));
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(edit->font(), form->font());
    }
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), SystemColour(clInfoBk));
}

// A pixel of the window's own rendering, and what it shows: a system colour, or the
// background picture's pixel at the same place.
void LayoutTest::pixels_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("colour"); // a TSystemColour, or -1 for the picture

    const int picture = -1;
    const auto row = [](const char* name, int page, QPoint at, int colour) {
        QTest::newRow(name) << page << at << colour;
    };
    row("margin top-left", 0, {0, 0}, picture);
    row("margin top", 0, {120, 9}, picture);
    row("margin left", 0, {9, 80}, picture);
    row("margin right", 0, {230, 80}, picture);
    row("margin bottom", 0, {120, 155}, picture);
    row("margin bottom-right", 0, {239, 164}, picture);
    row("strip row 0", 0, {200, 10}, clBtnFace);
    row("strip row 1", 0, {200, 11}, clBtnFace);
    row("strip row 2 dark line", 0, {200, 12}, clWindowFrame);
    row("strip surface beside the tabs", 0, {200, 20}, clBtnHighlight);
    row("strip surface below the tabs", 0, {120, 33}, clBtnHighlight);
    row("strip outline left", 0, {10, 30}, clBtnFace);
    row("selected tab open at the top", 0, {40, 12}, clBtnFace);
    row("selected tab fill", 0, {40, 27}, clBtnFace);
    row("selected tab bottom line", 0, {40, 28}, clWindowFrame);
    row("selected tab left line", 0, {20, 20}, clWindowFrame);
    row("selected tab light edge", 0, {21, 20}, clBtnHighlight);
    row("unselected tab shows the surface", 1, {40, 20}, clBtnHighlight);
    row("unselected tab under the dark line", 1, {40, 12}, clWindowFrame);
    row("page 2 selected tab open at the top", 1, {150, 12}, clBtnFace);
    row("page top bevel starts at row 34", 0, {120, 34}, clBtnHighlight);
    row("page left bevel", 0, {10, 34}, clBtnHighlight);
    row("page right bevel", 0, {229, 34}, clBtnShadow);
    row("strip outline above the page's right bevel", 0, {229, 33}, clBtnFace);
    row("page bottom bevel", 0, {120, 154}, clBtnShadow);
    row("page face", 0, {120, 35}, clBtnFace);
    row("gap left of Button1, first column", 0, {129, 136}, clBtnFace);
    row("gap left of Button1, last column", 0, {131, 136}, clBtnFace);
    row("radio group frame, dark", 0, {60, 90}, clBtnShadow);
    row("radio group frame, light", 0, {60, 91}, clBtnHighlight);
    row("radio group covers the detail list", 0, {60, 86}, clBtnFace);
    row("label background", 1, {45, 43}, clBtnFace);
    row("page 2 gap left of Button2", 1, {130, 136}, clBtnFace);
}

void LayoutTest::pixels() {
    QFETCH(int, page);
    QFETCH(QPoint, at);
    QFETCH(int, colour);

    form->TabSet1->SetTabIndex(page);
    QCOMPARE(form->Panel2->isVisibleTo(form.get()), page == 1);
    const QImage image = form->grab().toImage();
    QCOMPARE(image.size(), QSize(240, 165));
    const QColor expected = colour < 0 ? BackgroundPicture().toImage().pixelColor(at)
                                       : SystemColour(TSystemColour(colour));
    QCOMPARE(image.pixelColor(at).name(), expected.name());
}

// The faces of the edits and the lists as the window's own rendering shows them, each page on its
// own: the rectangle that the field's colour fills, with no pixel of that colour beyond it.
void LayoutTest::faces_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QList<QRect>>("faces");

    const QRgb list = 0xFFCC00;
    const QRgb edit = 0xCC99CC;
    QTest::newRow("lists on the game page")
        << 0 << list << QList<QRect>{{21, 42, 182, 15}, {21, 69, 182, 15}};
    QTest::newRow("no edit on the game page") << 0 << edit << QList<QRect>{};
    QTest::newRow("edits on the server page")
        << 1 << edit << QList<QRect>{{70, 41, 149, 17}, {70, 68, 149, 17}, {70, 95, 149, 17}};
    QTest::newRow("no list on the server page") << 1 << list << QList<QRect>{};
}

void LayoutTest::faces() {
    QFETCH(int, page);
    QFETCH(QRgb, colour);
    QFETCH(QList<QRect>, faces);

    form->TabSet1->SetTabIndex(page);
    const QImage image = form->grab().toImage();
    int inFaces = 0;
    for (const QRect& face : faces) {
        // Around each face, its colour fills exactly the face (text may lie on it).
        const Found found = Pixels(image, colour, face.adjusted(-4, -4, 4, 4));
        QCOMPARE(found.bounds, face);
        inFaces += found.count;
    }
    QCOMPARE(Pixels(image, colour, image.rect()).count, inFaces);
}

QUORBEL_QT_TEST(LayoutTest)
#include "LayoutTest.moc"
