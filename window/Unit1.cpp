#include "window/Unit1.h"

#include "launch/LaunchTables.h"
#include "window/ByteText.h"
#include "window/ErrorDisplay.h"
#include "window/Guarded.h"
#include "window/Pictures.h"
#include "window/WindowFont.h"
#include "window/WindowPlacement.h"
#include "window/controls/SystemColours.h"

#include <QRadioButton>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

template <typename Body> void TForm1::Handle(Body&& body) {
    if (!stopped_ && !rules_.Ended())
        Guarded(std::forward<Body>(body));
}

TForm1::TForm1(PasswordStore& passwords, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), rules_(passwords) {
    UseClassicLook();

    // The window: the taskbar shows its title, so it carries the application's title, and its
    // icon, the application's where the program's start has set it (so that it is decoded once).
    setWindowTitle(QStringLiteral("Quorbel"));
    const QIcon applicationIcon = QGuiApplication::windowIcon();
    setWindowIcon(applicationIcon.isNull() ? LauncherIcon() : applicationIcon);
    setFixedSize(240, 165);
    move(123, 86); // replaced by the centred position when first shown
    setFont(WindowFont());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ColourFromNumber(43648));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    // Controls of the window, in the order of creation: a later one lies above an earlier one.
    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 240, 165);
    Image1->setPicture(BackgroundPicture());

    TabSet1 = new TTabSet(this);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setGeometry(10, 10, 220, 145);
    TabSet1->setFont(WindowFont());
    TabSet1->setTabs({QStringLiteral("Game options"), QStringLiteral("Server options")});
    TabSet1->setTabIndex(0);
    TabSet1->setAccessibleName(QStringLiteral("Pages"));

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(10, 34, 220, 121);
    Panel1->setAccessibleName(QStringLiteral("Game options"));

    Panel2 = new TPanel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(10, 34, 220, 121);
    Panel2->setAccessibleName(QStringLiteral("Server options"));
    Panel2->hide();

    // The argument column of the resolution list, row for row; never shown.
    ComboBox2 = new TComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(19, 123, 26, 21);
    for (const ResolutionRow& row : kResolutions)
        ComboBox2->addItem(Text(row.argument));
    ComboBox2->setItemIndex(2);
    ComboBox2->setColour(SystemColour(clWindow));
    ComboBox2->setFocusPolicy(Qt::NoFocus);
    ComboBox2->hide();

    Button3 = new TButton(QStringLiteral("Close"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(54, 124, 75, 25);
    Button3->setAccessibleName(QStringLiteral("Close"));

    // The page "Game options".
    ComboBox1 = new TComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 5, 204, 21);
    for (const ResolutionRow& row : kResolutions)
        ComboBox1->addItem(Text(row.label));
    ComboBox1->setItemIndex(2);
    ComboBox1->setItemHeight(13);
    ComboBox1->setColour(ColourFromNumber(52479));
    ComboBox1->setAccessibleName(QStringLiteral("Resolution"));

    ComboBox3 = new TComboBox(Panel1);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setGeometry(8, 32, 204, 21);
    for (std::string_view level : kDetailLevels)
        ComboBox3->addItem(Text(level));
    ComboBox3->setItemIndex(2);
    ComboBox3->setItemHeight(13);
    ComboBox3->setColour(ColourFromNumber(52479));
    ComboBox3->setAccessibleName(QStringLiteral("Detail level"));

    RadioGroup1 = new TRadioGroup(Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 51, 204, 34);
    QStringList modes;
    for (std::string_view mode : kWindowModes)
        modes.append(Text(mode));
    RadioGroup1->setItems(modes, 2);
    RadioGroup1->setItemIndex(1);
    RadioGroup1->setAccessibleName(QStringLiteral("Window mode"));

    Button1 = new TButton(QStringLiteral("Start the game"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(122, 90, 90, 25);
    Button1->setAccessibleName(QStringLiteral("Start the game"));

    // The page "Server options".
    const auto makeEdit = [this](const char* name, int top, const QString& text,
                                 const QString& hint, const QString& accessibleName) {
        auto* edit = new TEdit(Panel2);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(58, top, 153, 21);
        edit->setFont(WindowFont());
        edit->setText(text);
        edit->setToolTip(hint);
        edit->setAccessibleName(accessibleName);
        edit->setColour(ColourFromNumber(13408716));
        return edit;
    };
    const auto makeLabel = [this](const char* name, int top, int width, const QString& caption) {
        auto* label = new TStaticText(caption, Panel2);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(6, top, width, 17);
        return label;
    };
    StaticText7 = makeLabel("StaticText7", 8, 31, QStringLiteral("Name"));
    Edit2 = makeEdit("Edit2", 5, QStringLiteral("My Quorbel Server"),
                     QStringLiteral("A brief description for your server. It will show in the "
                                    "server browser"),
                     QStringLiteral("Name"));
    StaticText8 = makeLabel("StaticText8", 34, 50, QStringLiteral("Password"));
    Edit3 = makeEdit("Edit3", 32, QString(), QStringLiteral("The server's master password"),
                     QStringLiteral("Password"));
    Edit3->setEchoMode(QLineEdit::Password);
    StaticText9 = makeLabel("StaticText9", 60, 39, QStringLiteral("Players"));
    Edit4 = makeEdit("Edit4", 59, QStringLiteral("4"),
                     QStringLiteral("The maximum number of players the server will support"),
                     QStringLiteral("Players"));

    Button2 = new TButton(QStringLiteral("Start the server"), Panel2);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(122, 90, 90, 25);
    Button2->setAccessibleName(QStringLiteral("Start the server"));

    // Tab order: each page's controls, then "Close". Hidden controls are passed over, and the
    // radio group is reached through its checked button only.
    QList<QWidget*> order{Button1, ComboBox1, ComboBox3};
    for (QWidget* button : RadioGroup1->Buttons())
        order.append(button);
    order << Edit2 << Edit3 << Edit4 << Button2 << Button3;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Hints: only the three edits carry one.
    hints_ = new HintController(this);
    for (TEdit* edit : {Edit2, Edit3, Edit4})
        hints_->SetHint(edit, edit->toolTip());

    // Events, each handler inside the guard. The tab strip's handler comes after its first tab
    // is selected, so that selecting it raises no change.
    connect(TabSet1, &TTabSet::changing, this, [this](int NewTab, bool& AllowChange) {
        Handle([&] { TabSet1Change(NewTab, AllowChange); });
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Handle([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Handle([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { Handle([this] { Button3Click(); }); });

    Guarded([this] { FormCreate(); });
}

LaunchSettings TForm1::Settings() const {
    LaunchSettings settings;
    settings.resolutionIndex = ComboBox1->ItemIndex();
    settings.windowModeIndex = RadioGroup1->ItemIndex();
    settings.detailIndex = ComboBox3->ItemIndex();
    settings.playersText = BytesFromText(Edit4->text());
    settings.serverName = BytesFromText(Edit2->text());
    settings.serverPassword = BytesFromText(Edit3->text());
    return settings;
}

void TForm1::ShowSettings(const LaunchSettings& settings) {
    ComboBox1->setItemIndex(settings.resolutionIndex);
    RadioGroup1->setItemIndex(settings.windowModeIndex);
    ComboBox3->setItemIndex(settings.detailIndex);
    Edit4->setText(TextFromBytes(settings.playersText));
    Edit2->setText(TextFromBytes(settings.serverName));
    Edit3->setText(TextFromBytes(settings.serverPassword));
}

void TForm1::Close() {
    Finish(FormClose());
}

void TForm1::Finish(const FormOutcome& outcome) {
    if (outcome.next == FormOutcome::Next::Stay)
        return;
    if (outcome.next == FormOutcome::Next::EndAfterMessage)
        ShowError(outcome.message);
    QCoreApplication::exit(0);
}

void TForm1::Button2Click() {
    rules_.StartServer(Settings());
}

void TForm1::Button1Click() {
    Finish(rules_.StartGame(Settings()));
}

void TForm1::TabSet1Change(int /*NewTab*/, bool& /*AllowChange*/) {
    // Decided by the tab being left, which the strip still reports.
    if (TabSet1->TabIndex() == 1) {
        Panel1->show();
        Panel2->hide();
    } else {
        Panel1->hide();
        Panel2->show();
    }
}

void TForm1::Button3Click() {
    Close();
}

FormOutcome TForm1::FormClose() {
    // A failed file write raises, and the window stays; a refused password, or a write that
    // failed again, is shown, and the program ends all the same.
    return rules_.Close(Settings());
}

void TForm1::FormCreate() {
    // The controls take what was read, also when a line fails: the lines before it count.
    rules_.Create(Settings(), [this](const LaunchSettings& settings) { ShowSettings(settings); });
}

void TForm1::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        if (const QScreen* primary = QGuiApplication::primaryScreen())
            move(CentredPosition(primary->geometry(), primary->virtualGeometry(), size()));
    }
    QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The window never closes by itself: the close operation ends the program once the settings
    // are saved, and the window stays until then.
    event->ignore();
    Handle([this] { Close(); });
}
