// The launcher window as built: every control as the form's description has it, and what the
// window looks like in its own rendering.

#include "launch/FormDesign.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestForm.h"
#include "window/Pictures.h"
#include "window/Unit1.h"
#include "window/controls/SystemColours.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QRadioButton>
#include <QToolTip>
#include <QtTest>
#include <iterator>
#include <memory>
#include <string>

namespace {

QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList Texts(const ItemList& items) {
    QStringList texts;
    for (std::string_view item : items)
        texts.append(Text(item));
    return texts;
}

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

// The class of each kind of control, in the order of ControlKind.
constexpr const char* kClasses[] = {"TImage",      "TTabSet", "TPanel",      "TComboBox",
                                    "TRadioGroup", "TButton", "TStaticText", "TEdit"};
static_assert(std::size(kClasses) == static_cast<std::size_t>(ControlKind::Edit) + 1);

// The face of a list or an edit: the described colour, 0 standing for the system's window colour.
QColor Face(ColourNumber colour) {
    return colour == 0 ? SystemColour(clWindow) : ColourFromNumber(colour);
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void init() { form = std::make_unique<TestForm>(); }
    void cleanup() { form.reset(); }

    void controls_data();
    void controls();
    void membersNameTheirControls();
    void pagesShowTheirPanels();
    void window();
    void editsAndRadioButtons();
    void hintsAndAccessibleNames();
    void colours();
    void pixels_data();
    void pixels();

private:
    QWidget* Control(std::string_view name) const { return form->findChild<QWidget*>(Text(name)); }
    std::unique_ptr<TForm1> form;
};

// One row for each control of the form's description, named by the control's name.
void LayoutTest::controls_data() {
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < kFormControls.size(); ++i)
        QTest::newRow(std::string(kFormControls[i].name).c_str()) << static_cast<int>(i);
}

void LayoutTest::controls() {
    QFETCH(int, row);
    const ControlDesign& design = kFormControls[static_cast<std::size_t>(row)];

    QWidget* control = Control(design.name);
    QVERIFY(control);
    QVERIFY(control->inherits(kClasses[static_cast<std::size_t>(design.kind)]));
    QCOMPARE(control->parentWidget(), design.parent.empty() ? form.get() : Control(design.parent));
    const FormRect& bounds = design.bounds;
    QCOMPARE(control->geometry(), QRect(bounds.left, bounds.top, bounds.width, bounds.height));
    QCOMPARE(!control->isHidden(), design.shown);
    QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), design.tabStop);
    QCOMPARE(control->accessibleName(), Text(design.accessibleName));
    QCOMPARE(control->toolTip(), Text(design.hint));
    QCOMPARE(Caption(control), Text(design.text));

    if (auto* list = qobject_cast<TComboBox*>(control)) {
        QCOMPARE(Rows(list), Texts(design.items));
        QCOMPARE(list->ItemIndex(), design.itemIndex);
        QCOMPARE(list->currentText(), Texts(design.items).value(design.itemIndex));
        if (design.itemHeight > 0)
            QCOMPARE(list->ItemHeight(), design.itemHeight);
        QCOMPARE(list->palette().color(QPalette::Base), Face(design.colour));
        QCOMPARE(list->view()->palette().color(QPalette::Base), Face(design.colour));
        QCOMPARE(list->palette().color(QPalette::Text), QColor(Qt::black));
    } else if (auto* group = qobject_cast<TRadioGroup*>(control)) {
        QCOMPARE(group->Items(), Texts(design.items));
        QCOMPARE(group->ItemIndex(), design.itemIndex);
    } else if (auto* edit = qobject_cast<TEdit*>(control)) {
        QCOMPARE(edit->echoMode() == QLineEdit::Password, design.password);
        QCOMPARE(edit->palette().color(QPalette::Base), Face(design.colour));
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(edit->font(), form->font());
    } else if (auto* strip = qobject_cast<TTabSet*>(control)) {
        QStringList captions;
        for (const PageDesign& page : kPages)
            captions.append(Text(page.caption));
        QCOMPARE(strip->Tabs(), captions);
        QCOMPARE(strip->TabIndex(), 0);
        QCOMPARE(strip->font(), form->font());
    }
}

// The members that the program and the tests use are the controls of their names.
void LayoutTest::membersNameTheirControls() {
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
    QCOMPARE(members.size(), static_cast<qsizetype>(kFormControls.size()));
    for (const auto& [member, name] : members)
        QCOMPARE(member, Control(name));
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
    QCOMPARE(form->windowTitle(), Text(kFormCaption));
    QVERIFY(form->windowIcon().availableSizes().contains(QSize(32, 32)));
    QVERIFY(LauncherIcon().pixmap(32, 32).hasAlphaChannel());
    QCOMPARE(BackgroundPicture().size(), size);

    const QFont font = form->font();
    QCOMPARE(font.families().value(0), Text(kFontFace));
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
    // Only the described hints: no part of a control carries one of its own.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const ControlDesign* design = FindControl(control->objectName().toStdString());
        QCOMPARE(control->toolTip(), design ? Text(design->hint) : QString());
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

QUORBEL_QT_TEST(LayoutTest)
#include "LayoutTest.moc"
