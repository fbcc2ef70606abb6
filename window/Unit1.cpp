#include "window/Unit1.h"

#include "launch/PageSwitch.h"
#include "window/ByteText.h"
#include "window/ErrorDisplay.h"
#include "window/FontConfigAhead.h"
#include "window/FormAccessible.h"
#include "window/FormControls.h"
#include "window/Guarded.h"
#include "window/Pictures.h"
#include "window/WindowFont.h"
#include "window/WindowPlacement.h"
#include "window/controls/SystemColours.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstddef>
#include <string_view>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

template <typename Control> Control* Named(const FormControlList& controls, std::string_view name) {
    return static_cast<Control*>(NamedControl(controls, name));
}

} // namespace

template <typename Body> void TForm1::Handle(Body&& body) {
    if (!rules_.Ended())
        Guarded(std::forward<Body>(body));
}

TForm1::TForm1(PasswordStore& passwords, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), rules_(passwords) {
    // The controls measure their texts as they are made: the fonts are needed from here on. First
    // of all, so that no window that fails to be built leaves the loading running behind it.
    AwaitFontConfig();
    UseClassicLook();

    // The window: the taskbar shows its title, so it carries the application's title, and its
    // icon, the application's where the program's start has set it (so that it is decoded once).
    setWindowTitle(QString::fromLatin1(kFormCaption.data(), qsizetype(kFormCaption.size())));
    const QIcon applicationIcon = QGuiApplication::windowIcon();
    setWindowIcon(applicationIcon.isNull() ? LauncherIcon() : applicationIcon);
    setFixedSize(kFormWidth, kFormHeight);
    move(kFormDesignLeft, kFormDesignTop);
    setFont(WindowFont());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ColourFromNumber(kFormColour));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    InstallFormAccessible();

    // The controls as the form's description has them, and the members that name them.
    hints_ = new HintController(this);
    const FormControlList controls = MakeFormControls(*this, *hints_);
    TabSet1 = Named<TTabSet>(controls, "TabSet1");
    Panel1 = Named<TPanel>(controls, "Panel1");
    ComboBox1 = Named<TComboBox>(controls, "ComboBox1");
    ComboBox3 = Named<TComboBox>(controls, "ComboBox3");
    RadioGroup1 = Named<TRadioGroup>(controls, "RadioGroup1");
    Button1 = Named<TButton>(controls, "Button1");
    Panel2 = Named<TPanel>(controls, "Panel2");
    StaticText7 = Named<TStaticText>(controls, "StaticText7");
    Edit2 = Named<TEdit>(controls, "Edit2");
    StaticText8 = Named<TStaticText>(controls, "StaticText8");
    Edit3 = Named<TEdit>(controls, "Edit3");
    StaticText9 = Named<TStaticText>(controls, "StaticText9");
    Edit4 = Named<TEdit>(controls, "Edit4");
    Button2 = Named<TButton>(controls, "Button2");
    ComboBox2 = Named<TComboBox>(controls, "ComboBox2");
    Image1 = Named<TImage>(controls, "Image1");
    Button3 = Named<TButton>(controls, "Button3");
    for (std::size_t page = 0; page < kPages.size(); ++page) {
        pages_[page] = NamedControl(controls, kPages[page].panel);
        firstFocus_[page] = NamedControl(controls, FirstFocusOfPage(page));
    }
    SetTabWalk(controls);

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
    ComboBox1->SetItemIndex(settings.resolutionIndex);
    RadioGroup1->SetItemIndex(settings.windowModeIndex);
    ComboBox3->SetItemIndex(settings.detailIndex);
    Edit4->setText(TextFromBytes(settings.playersText));
    Edit2->setText(TextFromBytes(settings.serverName));
    Edit3->setText(TextFromBytes(settings.serverPassword));
}

void TForm1::Finish(const FormOutcome& outcome) {
    if (outcome.next == FormOutcome::Next::Stay)
        return;
    if (outcome.next == FormOutcome::Next::EndAfterMessage)
        ShowError(outcome.message);
    QCoreApplication::exit(0);
}

void TForm1::TabSet1Change(int /*NewTab*/, bool& /*AllowChange*/) {
    // Decided by the tab being left, which the strip still reports (launch/PageSwitch.h). The
    // page's first control takes the focus before the others hide, so that the focus never rests
    // on none or on a hidden control: the keys, and a screen reader, go on at once on the shown
    // page.
    const PageSwitch change = PageSwitchFrom(TabSet1->TabIndex());
    pages_[change.page]->setVisible(true);
    firstFocus_[change.page]->setFocus(Qt::TabFocusReason);
    for (std::size_t other = 0; other < pages_.size(); ++other) {
        if (other != change.page)
            pages_[other]->setVisible(false);
    }
}

void TForm1::FormCreate() {
    // The controls take what was read, also when a line fails: the lines before it count.
    rules_.Create(Settings(), [this](const LaunchSettings& settings) { ShowSettings(settings); });
}

FormOutcome TForm1::FormClose() {
    return rules_.Close(Settings());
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

#include "moc_Unit1.cpp"
