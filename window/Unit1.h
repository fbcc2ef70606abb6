#pragma once

// The launcher's one window, TForm1, and its one instance Form1.

#include "window/HintController.h"
#include "window/controls/Button.h"
#include "window/controls/ComboBox.h"
#include "window/controls/Edit.h"
#include "window/controls/Image.h"
#include "window/controls/Panel.h"
#include "window/controls/RadioGroup.h"
#include "window/controls/StaticText.h"
#include "window/controls/TabSet.h"

#include "launch/FormDesign.h"
#include "launch/FormRules.h"
#include "launch/LaunchSettings.h"
#include "launch/PasswordStore.h"

#include <QWidget>
#include <array>

// The window that launch/FormDesign.h describes: borderless, 240 by 165 pixels, the background
// picture, a tab strip with the pages "Game options" and "Server options", and the "Close"
// button. The controls are public so that the start-up and the tests can reach them by name.
//
// The controls hold the six launch settings. Building the window runs FormCreate, which loads
// them from launcher.ini (the password from `passwords`); every request to close the window runs
// the close operation, whose FormClose saves them. Each handler runs inside a guard that shows an
// escaping error in the error box and goes on.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(PasswordStore& passwords, QWidget* parent = nullptr);

    TTabSet* TabSet1;
    TPanel* Panel1;
    TComboBox* ComboBox1;
    TComboBox* ComboBox3;
    TRadioGroup* RadioGroup1;
    TButton* Button1;
    TPanel* Panel2;
    TStaticText* StaticText7;
    TEdit* Edit2;
    TStaticText* StaticText8;
    TEdit* Edit3;
    TStaticText* StaticText9;
    TEdit* Edit4;
    TButton* Button2;
    TComboBox* ComboBox2;
    TImage* Image1;
    TButton* Button3;

    // The form's handlers, each run by its control's signal inside the guard (Handle).
    void Button1Click() { Finish(rules_.StartGame(Settings())); } // the game, then the close
    void Button2Click() { rules_.StartServer(Settings(), Edit3->isModified()); } // one more server
    void Button3Click() { Close(); }
    void TabSet1Change(int NewTab, bool& AllowChange);
    void FormCreate();       // fills the controls from the settings file and the keyring
    FormOutcome FormClose(); // saves them, and says what the window does next

    // The settings as the controls hold them, and the controls set from settings.
    LaunchSettings Settings() const;
    void ShowSettings(const LaunchSettings& settings);

    // The close operation, run by "Close", by "Start the game" and by every request to close the
    // window: FormClose, then the end of the program, after a message where the outcome has one.
    // A failed save raises its error, and the window stays open.
    void Close() { Finish(FormClose()); }
    void Finish(const FormOutcome& outcome);

    // The desktop session has ended: the program ends without the close operation, and from now
    // on no handler runs, so input still queued saves and starts nothing.
    void StopHandling() { rules_.EndSession(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs one handler inside the guard, unless the program is ending (FormRules::Ended): after
    // the close operation has succeeded, or the session has ended, while the window waits for the
    // event loop to end.
    template <typename Body> void Handle(Body&& body);

    FormRules rules_;
    HintController* hints_;
    std::array<QWidget*, kPages.size()> pages_{};      // the panel of each tab
    std::array<QWidget*, kPages.size()> firstFocus_{}; // what takes the focus as each page shows
    bool placed_ = false;
};

extern TForm1* Form1;
