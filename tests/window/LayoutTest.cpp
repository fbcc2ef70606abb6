// The launcher window as built: every control's place, the design values, and what the window
// looks like in its own rendering.

#include "launch/LaunchTables.h"
#include "tests/support/TestForm.h"
#include "window/Pictures.h"
#include "window/Unit1.h"
#include "window/controls/SystemColours.h"

#include <QAbstractItemView>
#include <QRadioButton>
#include <QToolTip>
#include <QtTest>
#include <memory>

namespace {

QStringList Rows(const QComboBox* combo) {
    QStringList rows;
    for (int i = 0; i < combo->count(); ++i)
        rows.append(combo->itemText(i));
    return rows;
}

template <typename List> QStringList Texts(const List& list) {
    QStringList texts;
    for (const auto& item : list)
        texts.append(QString::fromLatin1(item.data(), item.size()));
    return texts;
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void init() { form = std::make_unique<TestForm>(); }
    void cleanup() { form.reset(); }

    void controls_data();
    void controls();
    void window();
    void designValues();
    void hintsAndAccessibleNames();
    void colours();
    void pixels_data();
    void pixels();

private:
    QWidget* Control(const QString& name) const { return form->findChild<QWidget*>(name); }
    std::unique_ptr<TForm1> form;
};

void LayoutTest::controls_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("tabStop");

    const auto row = [](const char* name, const char* parent, QRect geometry, bool shown,
                        bool tabStop) {
        QTest::newRow(name) << QString(parent) << geometry << shown << tabStop;
    };
    row("Image1", "", {0, 0, 240, 165}, true, false);
    row("TabSet1", "", {10, 10, 220, 145}, true, false);
    row("Panel1", "", {10, 34, 220, 121}, true, false);
    row("Panel2", "", {10, 34, 220, 121}, false, false);
    row("ComboBox2", "", {19, 123, 26, 21}, false, false);
    row("Button3", "", {54, 124, 75, 25}, true, true);
    row("ComboBox1", "Panel1", {8, 5, 204, 21}, true, true);
    row("ComboBox3", "Panel1", {8, 32, 204, 21}, true, true);
    row("RadioGroup1", "Panel1", {8, 51, 204, 34}, true, false);
    row("Button1", "Panel1", {122, 90, 90, 25}, true, true);
    row("StaticText7", "Panel2", {6, 8, 31, 17}, true, false);
    row("Edit2", "Panel2", {58, 5, 153, 21}, true, true);
    row("StaticText8", "Panel2", {6, 34, 50, 17}, true, false);
    row("Edit3", "Panel2", {58, 32, 153, 21}, true, true);
    row("StaticText9", "Panel2", {6, 60, 39, 17}, true, false);
    row("Edit4", "Panel2", {58, 59, 153, 21}, true, true);
    row("Button2", "Panel2", {122, 90, 90, 25}, true, true);
}

void LayoutTest::controls() {
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(bool, shown);
    QFETCH(bool, tabStop);

    QWidget* control = Control(QTest::currentDataTag());
    QVERIFY(control);
    QWidget* expectedParent = parent.isEmpty() ? form.get() : Control(parent);
    QCOMPARE(control->parentWidget(), expectedParent);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(!control->isHidden(), shown);
    QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), tabStop);
}

void LayoutTest::window() {
    QCOMPARE(form->size(), QSize(240, 165));
    QVERIFY(form->isWindow());
    QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form->windowType(), Qt::Window);
    QCOMPARE(form->windowTitle(), QString("Quorbel"));
    QVERIFY(form->windowIcon().availableSizes().contains(QSize(32, 32)));
    QVERIFY(LauncherIcon().pixmap(32, 32).hasAlphaChannel());
    QCOMPARE(BackgroundPicture().size(), QSize(240, 165));

    const QFont font = form->font();
    QCOMPARE(font.families().value(0), QString("Tahoma"));
    QCOMPARE(font.pixelSize(), 11);
    QVERIFY(!font.bold() && !font.italic() && !font.underline());
    for (QWidget* control :
         {static_cast<QWidget*>(form->Edit2), static_cast<QWidget*>(form->Edit3),
          static_cast<QWidget*>(form->Edit4), static_cast<QWidget*>(form->TabSet1)}) {
        QCOMPARE(control->font(), font);
    }
    // Whatever face stands in for Tahoma, showing the window keeps its size.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->size(), QSize(240, 165));
}

void LayoutTest::designValues() {
    QStringList labels;
    QStringList arguments;
    for (const ResolutionRow& row : kResolutions) {
        labels.append(QString::fromLatin1(row.label.data(), row.label.size()));
        arguments.append(QString::fromLatin1(row.argument.data(), row.argument.size()));
    }
    QCOMPARE(Rows(form->ComboBox1), labels);
    QCOMPARE(form->ComboBox1->ItemIndex(), 2);
    QCOMPARE(form->ComboBox1->currentText(), QString("1024 x 768"));
    QCOMPARE(Rows(form->ComboBox2), arguments);
    QCOMPARE(form->ComboBox2->ItemIndex(), 2);
    QCOMPARE(form->ComboBox2->currentText(), QString("-w1024 -h768"));
    QCOMPARE(Rows(form->ComboBox3), Texts(kDetailLevels));
    QCOMPARE(form->ComboBox3->ItemIndex(), 2);
    QCOMPARE(form->ComboBox3->currentText(), QString("High Detail Effects"));
    for (const TComboBox* list : {form->ComboBox1, form->ComboBox3})
        QCOMPARE(list->ItemHeight(), 13);

    QCOMPARE(form->RadioGroup1->Items(), Texts(kWindowModes));
    QCOMPARE(form->RadioGroup1->ItemIndex(), 1);
    QCOMPARE(form->RadioGroup1->Buttons()[0]->geometry(), QRect(8, 14, 97, 16));
    QCOMPARE(form->RadioGroup1->Buttons()[1]->geometry(), QRect(105, 14, 97, 16));

    QCOMPARE(form->TabSet1->Tabs(), QStringList({"Game options", "Server options"}));
    QCOMPARE(form->TabSet1->TabIndex(), 0);

    QCOMPARE(form->Edit2->text(), QString("My Quorbel Server"));
    QCOMPARE(form->Edit3->text(), QString());
    QCOMPARE(form->Edit4->text(), QString("4"));
    QCOMPARE(form->StaticText7->text(), QString("Name"));
    QCOMPARE(form->StaticText8->text(), QString("Password"));
    QCOMPARE(form->StaticText9->text(), QString("Players"));
    QCOMPARE(form->Button1->text(), QString("Start the game"));
    QCOMPARE(form->Button2->text(), QString("Start the server"));
    QCOMPARE(form->Button3->text(), QString("Close"));

    // The password field shows one mask character per character and keeps the text as typed.
    QCOMPARE(form->Edit3->echoMode(), QLineEdit::Password);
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
    const QHash<QString, QString> hints{
        {"Edit2", "A brief description for your server. It will show in the server browser"},
        {"Edit3", "The server's master password"},
        {"Edit4", "The maximum number of players the server will support"},
    };
    const QList<QWidget*> all = form->findChildren<QWidget*>();
    for (QWidget* control : all)
        QCOMPARE(control->toolTip(), hints.value(control->objectName()));

    const QList<QPair<QWidget*, QString>> names{
        {form->Edit2, "Name"},
        {form->Edit3, "Password"},
        {form->Edit4, "Players"},
        {form->ComboBox1, "Resolution"},
        {form->ComboBox3, "Detail level"},
        {form->RadioGroup1->Buttons()[0], "Windowed"},
        {form->RadioGroup1->Buttons()[1], "Fullscreen"},
        {form->Button1, "Start the game"},
        {form->Button2, "Start the server"},
        {form->Button3, "Close"},
    };
    for (const auto& [control, name] : names)
        QCOMPARE(control->accessibleName(), name);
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

    QCOMPARE(ColourFromNumber(43648), QColor("#80AA00"));
    QCOMPARE(form->palette().color(QPalette::Window), QColor("#80AA00"));
    for (const TComboBox* list : {form->ComboBox1, form->ComboBox3}) {
        QCOMPARE(list->palette().color(QPalette::Base), QColor("#FFCC00"));
        QCOMPARE(list->view()->palette().color(QPalette::Base), QColor("#FFCC00"));
        QCOMPARE(list->palette().color(QPalette::Text), QColor(Qt::black));
    }
    QCOMPARE(form->ComboBox2->palette().color(QPalette::Base), SystemColour(clWindow));
    for (const TEdit* edit : {form->Edit2, form->Edit3, form->Edit4}) {
        QCOMPARE(edit->palette().color(QPalette::Base), QColor("#CC99CC"));
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::black));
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

    form->TabSet1->setTabIndex(page);
    QCOMPARE(form->Panel2->isVisibleTo(form.get()), page == 1);
    const QImage image = form->grab().toImage();
    QCOMPARE(image.size(), QSize(240, 165));
    const QColor expected = colour < 0 ? BackgroundPicture().toImage().pixelColor(at)
                                       : SystemColour(TSystemColour(colour));
    QCOMPARE(image.pixelColor(at).name(), expected.name());
}

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
